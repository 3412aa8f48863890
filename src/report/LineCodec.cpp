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

// Encodes first, so that a "?" standing for a character without a byte is
// caught when "?" is the delimiter.
std::string EncodeField(std::u16string_view field, char delimiter) {
    const std::string encoded = EncodeCp1252(field);
    std::string clean;
    clean.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        if (c == '\r' && i + 1 < encoded.size() && encoded[i + 1] == '\n') ++i;  // CR LF is one break
        if (c == '\r' || c == '\n' || c == delimiter) c = ' ';
        clean.push_back(c);
    }
    return clean;
}

bool IsWhiteSpaceByte(char byte) { return IsWhiteSpace(DecodeCp1252(static_cast<unsigned char>(byte))); }

}  // namespace

std::string BuildDataLine(const LineFields& fields, char delimiter) {
    static constexpr std::string_view kLineEnd = "  \n";
    std::array<std::string, kColumns> encoded;
    std::size_t length = kColumns - 1 + kLineEnd.size();
    for (std::size_t k = 0; k < encoded.size(); ++k) {
        encoded[k] = EncodeField(fields[k], delimiter);
        length += encoded[k].size();
    }
    // Too long for one read piece: cut from the end of the last fields, keeping every delimiter.
    for (std::size_t k = encoded.size(); k-- > 0 && length > kLinePieceBytes;) {
        std::string& field = encoded[k];
        std::size_t keep = field.size() - std::min(length - kLinePieceBytes, field.size());
        while (keep > 0 && IsWhiteSpaceByte(field[keep - 1])) --keep;
        length -= field.size() - keep;
        field.resize(keep);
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
