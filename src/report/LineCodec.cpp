#include "report/LineCodec.h"

#include "report/Cp1252.h"

namespace varitim {

bool IsWhiteSpace(char16_t c) {
    switch (c) {
        case u'\t': case u'\n': case u'\v': case u'\f': case u'\r': case u' ':
        case 0x0085: case 0x00A0: case 0x1680: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::u16string TrimTrailingWhiteSpace(std::u16string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsWhiteSpace(text[end - 1])) --end;
    return std::u16string(text.substr(0, end));
}

LineFields SplitLineFields(std::u16string_view line, char16_t delimiter) {
    LineFields fields;
    std::size_t start = 0;
    for (int k = 0; k < kColumns; ++k) {
        std::size_t end = line.find(delimiter, start);
        fields[static_cast<std::size_t>(k)] = TrimTrailingWhiteSpace(line.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
        if (end == std::u16string_view::npos) break;  // the remaining fields stay empty
        start = end + 1;
    }
    return fields;
}

namespace {

std::string EncodeField(std::u16string_view field, char delimiter) {
    std::u16string clean;
    clean.reserve(field.size());
    const char16_t wideDelimiter = DecodeCp1252(static_cast<unsigned char>(delimiter));
    for (std::size_t i = 0; i < field.size(); ++i) {
        char16_t c = field[i];
        if (c == u'\r' && i + 1 < field.size() && field[i + 1] == u'\n') ++i;  // CR LF is one break
        if (c == u'\r' || c == u'\n' || c == wideDelimiter) c = u' ';
        clean.push_back(c);
    }
    return EncodeCp1252(clean);
}

}  // namespace

std::string BuildDataLine(const LineFields& fields, char delimiter) {
    static constexpr std::string_view kLineEnd = "  \n";
    std::array<std::string, kColumns> encoded;
    std::size_t length = kColumns - 1 + kLineEnd.size();
    for (std::size_t k = 0; k < encoded.size(); ++k) {
        encoded[k] = EncodeField(fields[k], delimiter);
        length += encoded[k].size();
    }
    // Too long for a line: cut from the end of the last fields, keeping every delimiter.
    for (std::size_t k = encoded.size(); k-- > 0 && length > kMaxLineBytes;) {
        std::size_t cut = std::min(length - kMaxLineBytes, encoded[k].size());
        encoded[k].resize(encoded[k].size() - cut);
        length -= cut;
    }
    std::string line;
    line.reserve(length);
    for (std::size_t k = 0; k < encoded.size(); ++k) {
        if (k > 0) line.push_back(delimiter);
        line += encoded[k];
    }
    line += kLineEnd;
    return line;
}

}  // namespace varitim
