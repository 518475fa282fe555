/*
 * Checks and escapes byte strings as UTF-8 text for display. One decoder, Utf8Length, gives the
 * length and code point of the sequence at a position, or 0 when it is invalid. FirstControl and
 * FirstNonUtf8 walk the bytes with it and return an offset. EscapeText builds a printable copy,
 * writing each undecodable byte as \xHH and each control character in escaped form.
 */
#include "host/db/DBText.h"

#include <cstdio>
#include <cstring>

namespace pvxdb {

namespace {

// Length of the valid UTF-8 sequence starting at p (at most n bytes available), 0 if invalid.
size_t Utf8Length(const unsigned char* p, size_t n, unsigned& code) {
    unsigned char c = p[0];
    size_t len;
    unsigned min;
    if (c < 0x80) {
        code = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2, code = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, code = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, code = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the buffer counts as invalid, not as a shorter character.
    if (len > n) return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below min 0x80), UTF-16 surrogates and anything
    // past U+10FFFF.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
    return len;
}

// C1 codes (0x80 to 0x9F) are only reached as decoded two-byte sequences, never as single bytes.
bool IsControl(unsigned code) { return code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0); }

}  // namespace

size_t FirstControl(const char* s, size_t n) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    for (size_t i = 0; i < n;) {
        unsigned code = 0;
        const size_t len = Utf8Length(p + i, n - i, code);
        if (len && IsControl(code)) return i;
        // An invalid byte is stepped over one at a time, so a control character right after it is
        // still found.
        i += len ? len : 1;
    }
    return n;
}

size_t FirstNonUtf8(const char* s, size_t n) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    for (size_t i = 0; i < n;) {
        unsigned code = 0;
        const size_t len = Utf8Length(p + i, n - i, code);
        if (len == 0) return i;
        i += len;
    }
    return n;
}

std::string EscapeText(const char* s, size_t maxBytes) {
    std::string out;
    if (!s) return out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    size_t n = strlen(s);
    bool cut = n > maxBytes;
    char buf[8];
    for (size_t i = 0; i < n;) {
        unsigned code = 0;
        size_t len = Utf8Length(p + i, n - i, code);
        // Stops before a character that would end past maxBytes: with maxBytes 5, a 3-byte
        // character at offset 4 would end at 7, so the output keeps only the first 4 input bytes.
        if (cut && i + (len ? len : 1) > maxBytes) break;
        if (len == 0) {
            snprintf(buf, sizeof buf, "\\x%02x", p[i]);
            out += buf;
            ++i;
            continue;
        }
        if (code == '\n') {
            out += "\\n";
        } else if (code == '\r') {
            out += "\\r";
        } else if (code == '\t') {
            out += "\\t";
        } else if (code < 0x80 && IsControl(code)) {
            snprintf(buf, sizeof buf, "\\x%02x", code);
            out += buf;
        } else if (IsControl(code)) {
            snprintf(buf, sizeof buf, "\\u%04x", code);
            out += buf;
        } else {
            out.append(s + i, len);
        }
        i += len;
    }
    if (cut) out += "...";
    return out;
}

}  // namespace pvxdb
