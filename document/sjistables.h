// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstdint>

// The code page 932 tables made at build time (cp932gen), for the codec and for any
// decoder that must agree with it byte for byte.
namespace redadar::sjis::tables {

// A byte alone; kLeadMark where it leads a two-byte character.
extern const char16_t kSingle[256];
// Lead byte << 8 | second byte; 0 where the pair is no character.
extern const char16_t kPair[65536];
// A character's code: one byte below 0x100, else lead << 8 | second; 0 where none.
extern const std::uint16_t kEncode[65536];

constexpr char16_t kLeadMark = 0xFFFF;

}  // namespace redadar::sjis::tables
