#include "platform/ini/profile_document.h"

#include "platform/ini/profile_names.h"

namespace zudu::ini {
namespace {

struct LineMeaning {
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    std::u16string_view name;
    std::u16string_view value;  // trimmed, quotes still on
    size_t equalsSign = 0;      // position of "=" in a key line
};

LineMeaning Classify(std::u16string_view text) {
    const std::u16string_view trimmed = TrimProfileBlanks(text);
    if (trimmed.empty() || trimmed.front() == u';')
        return {};
    if (trimmed.front() == u'[') {
        const std::u16string_view inside = trimmed.substr(1);
        return {LineMeaning::Kind::Section,
                TrimProfileBlanks(inside.substr(0, inside.find(u']'))),
                {},
                0};
    }
    const size_t equalsSign = text.find(u'=');
    if (equalsSign == std::u16string_view::npos)
        return {};
    return {LineMeaning::Kind::Key, TrimProfileBlanks(text.substr(0, equalsSign)),
            TrimProfileBlanks(text.substr(equalsSign + 1)), equalsSign};
}

std::u16string_view WithoutQuotes(std::u16string_view value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool IsBlankLine(std::u16string_view text) {
    return TrimProfileBlanks(text).empty();
}

}  // namespace

ProfileDocument::ProfileDocument(std::string_view bytes, FileEncoding encodingWithoutMark,
                                 std::u16string_view newLine)
    : encoding_(encodingWithoutMark), newLine_(newLine) {
    const ByteOrderMark mark = DetectByteOrderMark(bytes);
    if (mark.length > 0) {
        encoding_ = mark.encoding;
        hasMark_ = true;
        bytes.remove_prefix(mark.length);
    }
    const size_t width = UnitWidth(encoding_);
    size_t start = 0;
    for (size_t pos = 0; pos + width <= bytes.size(); pos += width) {
        if (UnitAt(bytes, pos, encoding_) != u'\n')
            continue;
        size_t contentEnd = pos;
        if (contentEnd >= start + width && UnitAt(bytes, contentEnd - width, encoding_) == u'\r')
            contentEnd -= width;
        const std::string_view raw = bytes.substr(start, contentEnd - start);
        lines_.push_back({std::string(raw),
                          std::string(bytes.substr(contentEnd, pos + width - contentEnd)),
                          DecodeText(raw, encoding_)});
        start = pos + width;
    }
    if (start < bytes.size()) {
        const std::string_view raw = bytes.substr(start);
        lines_.push_back({std::string(raw), {}, DecodeText(raw, encoding_)});
    }
    // Added lines end the way the file's own lines do.
    for (const Line& line : lines_) {
        if (!line.ending.empty()) {
            newLine_ = DecodeText(line.ending, encoding_);
            break;
        }
    }
}

std::optional<ProfileDocument::Range> ProfileDocument::FindSection(
    std::u16string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const LineMeaning meaning = Classify(lines_[i].text);
        if (meaning.kind != LineMeaning::Kind::Section || !SameName(meaning.name, section))
            continue;
        size_t end = i + 1;
        while (end < lines_.size() &&
               Classify(lines_[end].text).kind != LineMeaning::Kind::Section) {
            ++end;
        }
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> ProfileDocument::FindKey(const Range& range, std::u16string_view key) const {
    for (size_t i = range.begin + 1; i < range.end; ++i) {
        const LineMeaning meaning = Classify(lines_[i].text);
        if (meaning.kind == LineMeaning::Kind::Key && SameName(meaning.name, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::u16string> ProfileDocument::Value(std::u16string_view section,
                                                     std::u16string_view key) const {
    const auto range = FindSection(section);
    if (!range)
        return std::nullopt;
    const auto index = FindKey(*range, key);
    if (!index)
        return std::nullopt;
    return std::u16string(WithoutQuotes(Classify(lines_[*index].text).value));
}

std::vector<std::u16string> ProfileDocument::KeyNames(std::u16string_view section) const {
    std::vector<std::u16string> names;
    const auto range = FindSection(section);
    if (!range)
        return names;
    for (size_t i = range->begin + 1; i < range->end; ++i) {
        const LineMeaning meaning = Classify(lines_[i].text);
        if (meaning.kind == LineMeaning::Kind::Key)
            names.emplace_back(meaning.name);
    }
    return names;
}

std::vector<std::u16string> ProfileDocument::SectionNames() const {
    std::vector<std::u16string> names;
    for (const Line& line : lines_) {
        const LineMeaning meaning = Classify(line.text);
        if (meaning.kind == LineMeaning::Kind::Section)
            names.emplace_back(meaning.name);
    }
    return names;
}

ProfileDocument::Line ProfileDocument::MakeLine(std::u16string_view text) const {
    return {EncodeText(text, encoding_), EncodeText(newLine_, encoding_), std::u16string(text)};
}

void ProfileDocument::InsertLine(size_t index, std::u16string_view text) {
    if (index > 0 && lines_[index - 1].ending.empty())
        lines_[index - 1].ending = EncodeText(newLine_, encoding_);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), MakeLine(text));
}

void ProfileDocument::SetValue(std::u16string_view section, std::u16string_view key,
                               std::u16string_view value) {
    const std::u16string keyLine = std::u16string(key) + u"=" + std::u16string(value);
    const auto range = FindSection(section);
    if (!range) {
        InsertLine(lines_.size(), u"[" + std::u16string(section) + u"]");
        InsertLine(lines_.size(), keyLine);
        return;
    }
    if (const auto index = FindKey(*range, key)) {
        // Keep the line's own spelling of the name and its spacing around "=".
        Line& line = lines_[*index];
        const LineMeaning meaning = Classify(line.text);
        size_t prefixEnd = meaning.equalsSign + 1;
        if (!meaning.value.empty()) {
            while (prefixEnd < line.text.size() && IsProfileBlank(line.text[prefixEnd]))
                ++prefixEnd;
        }
        const std::u16string text = line.text.substr(0, prefixEnd) + std::u16string(value);
        line.raw = EncodeText(text, encoding_);
        line.text = text;
        return;
    }
    size_t lastFilled = range->begin;
    for (size_t i = range->begin + 1; i < range->end; ++i) {
        if (!IsBlankLine(lines_[i].text))
            lastFilled = i;
    }
    InsertLine(lastFilled + 1, keyLine);
}

bool ProfileDocument::RemoveKey(std::u16string_view section, std::u16string_view key) {
    const auto range = FindSection(section);
    if (!range)
        return false;
    const auto index = FindKey(*range, key);
    if (!index)
        return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*index));
    return true;
}

bool ProfileDocument::RemoveSection(std::u16string_view section) {
    const auto range = FindSection(section);
    if (!range)
        return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->begin),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    return true;
}

void ProfileDocument::Reencode(FileEncoding encoding) {
    for (Line& line : lines_) {
        line.ending = EncodeText(DecodeText(line.ending, encoding_), encoding);
        line.raw = EncodeText(line.text, encoding);
    }
    encoding_ = encoding;
}

std::string ProfileDocument::Bytes() const {
    std::string bytes = hasMark_ ? ByteOrderMarkBytes(encoding_) : std::string();
    for (const Line& line : lines_)
        bytes += line.raw + line.ending;
    return bytes;
}

}  // namespace zudu::ini
