// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace redadar {

// A text with value semantics whose characters copies share until one of them changes.
// It lets a page (TextRun) and a laid-out drawing hold a run of the document's text
// without copying it, however the document changes afterwards.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::u16string text)
        : text_(std::make_shared<std::u16string>(std::move(text)))
    {}

    SharedText& operator=(std::u16string text)
    {
        text_ = std::make_shared<std::u16string>(std::move(text));
        return *this;
    }
    SharedText& operator=(const char16_t* text) { return *this = std::u16string(text); }
    SharedText& operator=(std::u16string_view text) { return *this = std::u16string(text); }

    const std::u16string& str() const { return text_ ? *text_ : empty_; }
    operator const std::u16string&() const { return str(); }
    operator std::u16string_view() const { return str(); }

    std::size_t size() const { return str().size(); }
    std::size_t length() const { return str().size(); }
    std::size_t capacity() const { return str().capacity(); }
    bool empty() const { return str().empty(); }
    const char16_t* data() const { return str().data(); }
    char16_t operator[](std::size_t i) const { return str()[i]; }
    auto begin() const { return str().begin(); }
    auto end() const { return str().end(); }
    template <class... A>
    std::size_t find(A&&... a) const
    {
        return str().find(std::forward<A>(a)...);
    }
    template <class... A>
    std::size_t find_first_of(A&&... a) const
    {
        return str().find_first_of(std::forward<A>(a)...);
    }
    std::u16string substr(std::size_t pos = 0, std::size_t n = std::u16string::npos) const
    {
        return str().substr(pos, n);
    }

    void clear() { text_.reset(); }
    SharedText& operator+=(std::u16string_view more)
    {
        edit() += more;
        return *this;
    }
    SharedText& operator+=(char16_t c)
    {
        edit() += c;
        return *this;
    }
    template <class... A>
    SharedText& append(A&&... a)
    {
        edit().append(std::forward<A>(a)...);
        return *this;
    }

    // The text to change in place, no longer shared with anyone.
    std::u16string& edit()
    {
        if (!text_)
            text_ = std::make_shared<std::u16string>();
        else if (text_.use_count() > 1)
            text_ = std::make_shared<std::u16string>(*text_);
        return *text_;
    }

    // The characters, kept alive for as long as the pointer lives.
    std::shared_ptr<const std::u16string> share() const { return text_; }

    friend bool operator==(const SharedText& a, const SharedText& b) { return a.str() == b.str(); }
    friend bool operator==(const SharedText& a, std::u16string_view b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const std::u16string& b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const char16_t* b) { return a.str() == b; }

private:
    inline static const std::u16string empty_;
    std::shared_ptr<std::u16string> text_;  // null while empty
};

// A run of characters that keeps alive the text it was cut from, or holds its own.
class TextRun {
public:
    TextRun() = default;

    // part, a run of text's characters, without a copy.
    static TextRun of(const SharedText& text, std::u16string_view part)
    {
        TextRun run;
        if (!part.empty())
            run.owner_ = text.share();
        run.view_ = part;
        return run;
    }

    TextRun& operator=(std::u16string text)
    {
        own(std::move(text));
        return *this;
    }
    TextRun& operator=(const char16_t* text) { return *this = std::u16string(text); }
    TextRun& operator=(std::u16string_view text) { return *this = std::u16string(text); }

    operator std::u16string_view() const { return view_; }
    std::u16string_view view() const { return view_; }
    std::size_t size() const { return view_.size(); }
    bool empty() const { return view_.empty(); }
    const char16_t* data() const { return view_.data(); }
    char16_t operator[](std::size_t i) const { return view_[i]; }
    auto begin() const { return view_.begin(); }
    auto end() const { return view_.end(); }
    template <class... A>
    std::size_t find(A&&... a) const
    {
        return view_.find(std::forward<A>(a)...);
    }
    std::u16string_view substr(std::size_t pos = 0, std::size_t n = std::u16string::npos) const
    {
        return view_.substr(pos, n);
    }

    void clear()
    {
        owner_.reset();
        mine_ = nullptr;
        view_ = {};
    }
    TextRun& operator+=(std::u16string_view more)
    {
        if (mine_ && owner_.use_count() == 1 && view_.size() == mine_->size()) {
            mine_->append(more);  // appending to what only this run holds
            view_ = *mine_;
        } else {
            std::u16string text(view_);
            text += more;
            own(std::move(text));
        }
        return *this;
    }

    // What keeps the characters alive.
    std::shared_ptr<const std::u16string> owner() const { return owner_; }

    friend bool operator==(const TextRun& a, const TextRun& b) { return a.view_ == b.view_; }
    friend bool operator==(const TextRun& a, std::u16string_view b) { return a.view_ == b; }
    friend bool operator==(const TextRun& a, const std::u16string& b) { return a.view_ == b; }
    friend bool operator==(const TextRun& a, const char16_t* b) { return a.view_ == b; }

private:
    void own(std::u16string text)
    {
        auto mine = std::make_shared<std::u16string>(std::move(text));
        view_ = *mine;
        mine_ = mine.get();
        owner_ = std::move(mine);
    }

    std::shared_ptr<const std::u16string> owner_;
    std::u16string* mine_ = nullptr;  // owner_'s string where this run made it
    std::u16string_view view_;
};

}  // namespace redadar
