// Code pages on Windows: through UTF-16 with MultiByteToWideChar and WideCharToMultiByte, under the
// same rules as iconv gives on Linux. Windows' tables give every byte of a single-byte code page a
// character, the bytes the code page leaves undefined included (a C1 control or a private-use
// character); such a byte is no text here, and those characters are no text of any code page.
// Letters with marks are composed after decoding and taken apart as far as needed when encoding, as
// the code pages that store marks apart (1255, 1258) need.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "zun/codepage/code_page_conversion.h"

namespace zun::codepage {

namespace {

struct CodePages {
    UINT to;
    UINT from;
};

// "UTF-8", "CP1250", "WINDOWS-1250", and iconv's names of the two code pages that have no "CPn" name
// there (in any case); nothing for a name or number Windows lacks.
std::optional<UINT> CodePageNamed(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "UTF-8" || name == "UTF8")
        return CP_UTF8;
    if (name == "MACINTOSH")
        name = "CP10000";
    else if (name == "JOHAB")
        name = "CP1361";
    std::string digits;
    if (name.rfind("CP", 0) == 0)
        digits = name.substr(2);
    else if (name.rfind("WINDOWS-", 0) == 0)
        digits = name.substr(8);
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    UINT page = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        page = page * 10 + static_cast<UINT>(c - '0');
    }
    if (page == 0 || page == CP_UTF8 || IsValidCodePage(page) == FALSE)
        return std::nullopt;
    return page;
}

bool UndefinedInCodePages(wchar_t c)
{
    return (c >= 0x80 && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF);
}

bool IsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

// The length of the character that starts at 'at'; a cut-off or bad character counts its first
// byte, which decoding then refuses.
std::size_t CharacterLength(UINT page, std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (page == CP_UTF8) {
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
    } else if (IsDBCSLeadByteEx(page, lead) != FALSE) {
        length = 2;
    }
    return at + length <= text.size() ? length : 1;
}

// One character of the source page in UTF-16; nothing when it is not text of the page.
std::optional<std::wstring> DecodeCharacter(UINT page, std::string_view bytes)
{
    wchar_t wide[4];
    const int count = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(),
                                          static_cast<int>(bytes.size()), wide, 4);
    if (count <= 0)
        return std::nullopt;
    if (page != CP_UTF8 && count == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80
        && UndefinedInCodePages(wide[0]))
        return std::nullopt;
    return std::wstring(wide, static_cast<std::size_t>(count));
}

std::wstring Normalized(NORM_FORM form, const std::wstring& text)
{
    if (text.empty())
        return text;
    std::wstring result(text.size() * 4 + 8, L'\0');
    const int length = NormalizeString(form, text.data(), static_cast<int>(text.size()), result.data(),
                                       static_cast<int>(result.size()));
    if (length <= 0)
        return text;
    result.resize(static_cast<std::size_t>(length));
    return result;
}

// Characters of UTF-16 text into the target page exactly, each one as the page has it.
std::optional<std::string> EncodeExactly(UINT page, const std::wstring& text)
{
    if (text.empty())
        return std::string();
    if (page != CP_UTF8) {
        for (const wchar_t c : text) {
            if (UndefinedInCodePages(c))
                return std::nullopt;
        }
    }
    BOOL usedDefault = FALSE;
    const DWORD flags = page == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL* defaultFlag = page == CP_UTF8 ? nullptr : &usedDefault;
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(page, flags, text.data(), size, nullptr, 0, nullptr, defaultFlag);
    if (length <= 0 || usedDefault != FALSE)
        return std::nullopt;
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(page, flags, text.data(), size, result.data(), length, nullptr, defaultFlag);
    if (usedDefault != FALSE)
        return std::nullopt;
    return result;
}

// A letter the page lacks as one character: its base composed with as many of its marks as the
// page has a letter for, the other marks stored after it (Vietnamese "ệ" is "ê" and a dot below
// in code page 1258).
std::optional<std::string> EncodeTakenApart(UINT page, const std::wstring& letter)
{
    const std::wstring parts = Normalized(NormalizationD, letter);
    if (parts.size() < 2 || parts.size() > 5 || IsHighSurrogate(parts[0]))
        return std::nullopt;
    const std::size_t marks = parts.size() - 1;
    std::vector<unsigned> choices;
    for (unsigned chosen = (1u << marks) - 1;; --chosen) {
        choices.push_back(chosen);
        if (chosen == 0)
            break;
    }
    auto countOf = [](unsigned bits) {
        int count = 0;
        for (; bits != 0; bits &= bits - 1)
            ++count;
        return count;
    };
    // As many marks composed into the letter as possible.
    std::stable_sort(choices.begin(), choices.end(),
                     [&](unsigned a, unsigned b) { return countOf(a) > countOf(b); });
    for (const unsigned chosen : choices) {
        std::wstring composed(1, parts[0]);
        std::wstring apart;
        for (std::size_t i = 0; i < marks; ++i) {
            if (((chosen >> i) & 1u) != 0)
                composed += parts[i + 1];
            else
                apart += parts[i + 1];
        }
        const std::optional<std::string> head = EncodeExactly(page, Normalized(NormalizationC, composed));
        const std::optional<std::string> tail = EncodeExactly(page, apart);
        if (head && tail)
            return *head + *tail;
    }
    return std::nullopt;
}

std::optional<std::string> Encode(UINT page, const std::wstring& text)
{
    if (page == CP_UTF8)
        return EncodeExactly(page, text);
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = IsHighSurrogate(text[at]) && at + 1 < text.size() ? 2 : 1;
        const std::wstring letter = text.substr(at, length);
        std::optional<std::string> bytes = EncodeExactly(page, letter);
        if (!bytes)
            bytes = EncodeTakenApart(page, letter);
        if (!bytes)
            return std::nullopt;
        result += *bytes;
        at += length;
    }
    return result;
}

}  // namespace

std::optional<Conversion> Conversion::Open(const std::string& to, const std::string& from)
{
    const std::optional<UINT> toPage = CodePageNamed(to);
    const std::optional<UINT> fromPage = CodePageNamed(from);
    if (!toPage || !fromPage)
        return std::nullopt;
    return Conversion(new CodePages{*toPage, *fromPage});
}

void Conversion::Close()
{
    delete static_cast<CodePages*>(handle_);
    handle_ = nullptr;
}

std::optional<std::string> Conversion::Run(std::string_view text, const std::string_view* replacement) const
{
    const CodePages pages = *static_cast<const CodePages*>(handle_);
    // A run of good characters is converted as a whole, so that a letter and the marks stored after
    // it come out as one.
    std::string result;
    std::wstring run;
    std::vector<std::string_view> runCharacters;
    auto endRun = [&]() -> bool {
        if (runCharacters.empty())
            return true;
        const std::wstring wide = pages.from == CP_UTF8 ? run : Normalized(NormalizationC, run);
        std::optional<std::string> converted = Encode(pages.to, wide);
        if (!converted && replacement != nullptr) {
            // Character by character: the ones the target lacks are replaced byte for byte.
            converted.emplace();
            for (const std::string_view character : runCharacters) {
                const std::optional<std::string> one =
                    Encode(pages.to, *DecodeCharacter(pages.from, character));
                if (one) {
                    *converted += *one;
                } else {
                    for (std::size_t i = 0; i < character.size(); ++i)
                        *converted += *replacement;
                }
            }
        }
        run.clear();
        runCharacters.clear();
        if (!converted)
            return false;
        result += *converted;
        return true;
    };
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = CharacterLength(pages.from, text, at);
        std::optional<std::wstring> wide = DecodeCharacter(pages.from, text.substr(at, length));
        if (!wide && length > 1) {
            length = 1;
            wide = DecodeCharacter(pages.from, text.substr(at, 1));
        }
        if (wide) {
            run += *wide;
            runCharacters.push_back(text.substr(at, length));
        } else {
            if (replacement == nullptr || !endRun())
                return std::nullopt;
            result.append(*replacement);
        }
        at += length;
    }
    if (!endRun())
        return std::nullopt;
    return result;
}

}  // namespace zun::codepage
