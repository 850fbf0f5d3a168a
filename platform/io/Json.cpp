#include "platform/io/Json.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace platform::json {

namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when the bytes there are not one
// (overlong forms, surrogates and code points past U+10FFFF included).
size_t Utf8SequenceAt(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

// The first place where brackets nest deeper than the limit, ignoring brackets in strings;
// npos when there is none. Malformed text is left to the parser.
size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::string Printable(std::string_view text, size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 8);
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8SequenceAt(text, i);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool escape = n == 0 || (n == 1 && (c < 0x20 || c == 0x7F));
        const size_t width = escape ? 4 : n;
        if (out.size() + width > maxBytes) {
            out += "...";
            break;
        }
        if (escape) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
            i += 1;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

Status Parse(std::string_view text, Json& out) {
    if (size_t at = TooDeepAt(text); at != std::string_view::npos)
        return Status::Fail("malformed JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels (at byte " +
                            std::to_string(at) + ")");
    try {
        out = Json::parse(text.begin(), text.end());
        return {};
    } catch (const Json::exception& e) {
        // The library's message quotes the bytes it stopped at, which may be anything.
        return Status::Fail("malformed JSON: " + Printable(e.what(), 300));
    } catch (const std::bad_alloc&) {
        return Status::Fail("the JSON text does not fit in memory");
    }
}

}  // namespace platform::json
