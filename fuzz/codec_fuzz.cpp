// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The codec must never lose anything: any bytes decode to a text that encodes to bytes
// which decode to the same text (the code page's duplicate codes aside, the bytes are the
// same too), and any text that encodes decodes back to itself.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "check.h"
#include "document/sjis.h"
#include "tests/support/referencereader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace redadar;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::u16string text = reference::decode(bytes);
    std::string encoded;
    check(!sjis::encode(text, encoded));
    check(sjis::byteLength(text) == static_cast<std::int64_t>(encoded.size()));
    check(encoded.size() == size);
    if (encoded == bytes) {
        check(reference::decode(encoded) == text);
    } else {
        // Only a duplicate code may come out different: a pair whose character has
        // another, preferred code of the same length.
        std::size_t at = 0;
        for (char16_t c : text) {
            std::string code;
            check(!sjis::encode(std::u16string(1, c), code));
            const std::string_view original = bytes.substr(at, code.size());
            if (original != code) {
                check(code.size() == 2 && reference::decode(original) == std::u16string(1, c));
            }
            at += code.size();
        }
        check(at == size);
    }

    // The same bytes read as UTF-16 text, as the head editor could pass it: without the
    // escape characters, which only decoding makes.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    for (char16_t& c : units)
        if (sjis::isEscape(c))
            c = u'?';
    std::string out;
    const auto error = sjis::encode(units, out);
    if (!error) {
        check(reference::decode(out) == units);
    } else {
        check(error->position < units.size());
        check(!sjis::encodable(units[error->position]));
    }
    return 0;
}
