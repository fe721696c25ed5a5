#include "platform/word_view/block_document.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

#include "platform/word/document.h"
#include "platform/word/docx_file.h"
#include "platform/word/picture_size.h"
#include "platform/word/story.h"
#include "platform/word_view/style_sheet.h"

namespace zudu::word_view {
namespace {

constexpr double kEmuPerPixel = word::kEmuPerPixel;
// Chinese text is drawn with a CJK face wherever the run's own fonts lack the characters.
const QString kCjkFallback = QStringLiteral("Noto Sans CJK SC");

QTextCharFormat Finished(QTextCharFormat format) {
    QStringList families;
    for (const QString& family : format.fontFamilies().toStringList()) {
        if (!family.isEmpty() && !families.contains(family)) {
            families << family;
        }
    }
    families << kCjkFallback;
    format.setFontFamilies(families);
    return format;
}

bool IsHidden(const QTextCharFormat& format) {
    return format.property(kHiddenProperty).toBool();
}

// The segments of one paragraph: [first, last) of the story's segments.
struct ParagraphSegments {
    pugi::xml_node paragraph;
    std::size_t first;
    std::size_t last;
};

class Builder {
  public:
    Builder(const BuildContext& context, BlockDocument& target, const word::Story& story)
        : context_(context), target_(target), story_(story), names_(story.names()) {}

    // Shows the story's [start, end) (whole paragraphs and tables) at the cursor.
    void EmitRange(QTextCursor& cursor, std::size_t start, std::size_t end) {
        std::vector<ParagraphSegments> paragraphs = ParagraphsIn(start, end);
        std::size_t index = 0;
        while (index < paragraphs.size()) {
            pugi::xml_node block = BlockNodeOf(paragraphs[index].paragraph, names_);
            if (names_.Is(block, "tbl")) {
                std::size_t after = index;
                while (after < paragraphs.size() &&
                       BlockNodeOf(paragraphs[after].paragraph, names_) == block) {
                    ++after;
                }
                EmitTable(cursor, block,
                          std::vector(paragraphs.begin() + index, paragraphs.begin() + after));
                index = after;
            } else {
                EmitParagraph(cursor, paragraphs[index]);
                ++index;
            }
        }
        FlushMark(cursor, false);
    }

  private:
    std::vector<ParagraphSegments> ParagraphsIn(std::size_t start, std::size_t end) const {
        std::vector<ParagraphSegments> result;
        const auto& segments = story_.segments();
        for (std::size_t i = story_.SegmentIndexAt(start);
             i < segments.size() && segments[i].start < end; ++i) {
            // A row end belongs to its row: it groups with the row's table.
            pugi::xml_node owner = segments[i].paragraph ? segments[i].paragraph : segments[i].node;
            if (result.empty() || result.back().paragraph != owner) {
                result.push_back({owner, i, i + 1});
            } else {
                result.back().last = i + 1;
            }
        }
        return result;
    }

    void AddStretch(int docStart, std::size_t storyStart, int length) {
        target_.stretches.push_back({docStart, storyStart, length});
    }

    // The previous paragraph's mark: the block separator when another block follows in the same
    // frame or cell, else a place of no width at the end.
    void FlushMark(QTextCursor& cursor, bool separatorFollows) {
        if (!pendingMark_) {
            return;
        }
        AddStretch(cursor.position(), *pendingMark_, separatorFollows ? 1 : 0);
        pendingMark_.reset();
    }

    void StartParagraph(QTextCursor& cursor, pugi::xml_node paragraph,
                        const word::ParagraphListNumber* number) {
        QTextBlockFormat blockFormat = context_.styles.ParagraphFormat(paragraph);
        if (number) {
            ApplyListIndent(blockFormat, paragraph, *number);
        }
        QTextCharFormat markFormat =
            Finished(context_.styles.RunFormat(pugi::xml_node(), paragraph));
        if (firstInFrame_ || afterTable_) {
            // The first block of a frame or cell, or the one Qt puts after a table, is there
            // already.
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(markFormat);
            firstInFrame_ = false;
            afterTable_ = false;
        } else {
            FlushMark(cursor, true);
            cursor.insertBlock(blockFormat, markFormat);
        }
    }

    void EmitParagraph(QTextCursor& cursor, const ParagraphSegments& paragraph) {
        const auto& segments = story_.segments();
        if (paragraph.paragraph && names_.Is(paragraph.paragraph, "p")) {
            const word::ParagraphListNumber* number = nullptr;
            if (&story_ == &context_.document.MainStory()) {
                auto found = context_.listNumbers.find(segments[paragraph.first].start);
                number = found == context_.listNumbers.end() ? nullptr : &found->second;
            }
            StartParagraph(cursor, paragraph.paragraph, number);
            if (number) {
                cursor.insertText(
                    ShownNumber(*number),
                    Finished(context_.styles.RunFormat(pugi::xml_node(), paragraph.paragraph)));
            }
        }
        pugi::xml_node lastRun;
        QTextCharFormat runFormat;
        for (std::size_t i = paragraph.first; i < paragraph.last; ++i) {
            const word::Segment& segment = segments[i];
            if (segment.IsMark()) {
                if (segment.kind == word::SegmentKind::RowEnd) {
                    AddStretch(cursor.position(), segment.start, 0);
                } else {
                    pendingMark_ = segment.start;
                }
                continue;
            }
            if (segment.run != lastRun || i == paragraph.first) {
                runFormat = Finished(context_.styles.RunFormat(segment.run, paragraph.paragraph));
                lastRun = segment.run;
            }
            if (IsHidden(runFormat) && !context_.showHiddenText) {
                continue;
            }
            const int docStart = cursor.position();
            if (segment.kind == word::SegmentKind::Picture) {
                EmitPicture(cursor, segment, runFormat);
                AddStretch(docStart, segment.start, 1);
                continue;
            }
            QString text = QString::fromStdU16String(story_.Text(segment.start, segment.end()));
            for (QChar& c : text) {
                if (c == QChar(0x000B) || c == QChar(0x000C)) {
                    c = QChar::LineSeparator;
                }
            }
            cursor.insertText(text, runFormat);
            AddStretch(docStart, segment.start, static_cast<int>(segment.length));
        }
    }

    // A list paragraph without an indent of its own takes its level's: the number hangs in
    // front of the text, and its tab goes to where the text begins.
    void ApplyListIndent(QTextBlockFormat& format, pugi::xml_node paragraph,
                         const word::ParagraphListNumber& number) const {
        if (paragraph.child(names_.pPr.c_str()).child(names_.Q("ind").c_str())) {
            return;
        }
        if (number.indentLeft) {
            format.setLeftMargin(std::clamp(*number.indentLeft, 0, 31680) / 15.0);
        }
        if (number.indentHanging) {
            format.setTextIndent(-std::clamp(*number.indentHanging, 0, 31680) / 15.0);
        }
        format.setTabPositions({QTextOption::Tab(
            std::clamp(number.indentHanging.value_or(0), 0, 31680) / 15.0, QTextOption::LeftTab)});
    }

    // Bullets written in the Symbol and Wingdings fonts use their private code points; the
    // fonts of this system draw the usual Unicode bullets instead.
    static QString ShownNumber(const word::ParagraphListNumber& number) {
        QString text = QString::fromStdU16String(number.text + number.suffix);
        static const std::array<std::pair<char16_t, char16_t>, 5> kBullets = {{{0xF0A7, 0x25AA},
                                                                               {0xF0D8, 0x27A2},
                                                                               {0xF0FC, 0x2713},
                                                                               {0xF076, 0x2756},
                                                                               {0xF06E, 0x25A0}}};
        for (QChar& c : text) {
            if (c.unicode() < 0xF000 || c.unicode() > 0xF0FF) {
                continue;
            }
            auto known = std::find_if(kBullets.begin(), kBullets.end(),
                                      [&](const auto& pair) { return pair.first == c.unicode(); });
            c = QChar(known == kBullets.end() ? char16_t(0x2022) : known->second);
        }
        return text;
    }

    void EmitPicture(QTextCursor& cursor, const word::Segment& segment,
                     const QTextCharFormat& runFormat) {
        QImage image;
        if (word::DocxFile* docx = context_.document.docx()) {
            if (auto picture = docx->PictureOf(segment.node)) {
                image.loadFromData(reinterpret_cast<const uchar*>(picture->bytes.data()),
                                   static_cast<int>(picture->bytes.size()));
            }
        }
        QSizeF size = image.isNull() ? QSizeF(32, 32) : QSizeF(image.size());
        if (const auto shown = word::ShownExtentEmu(segment.node)) {
            const double cx = static_cast<double>(shown->first) / kEmuPerPixel;
            const double cy = static_cast<double>(shown->second) / kEmuPerPixel;
            if (cx >= 1 && cy >= 1) {
                size = QSizeF(cx, cy);
            }
        }
        // Pictures wider than the text are scaled down to it, keeping their shape.
        qreal available = std::max<qreal>(16, context_.width - 8);
        if (size.width() > available) {
            size = QSizeF(available, size.height() * available / size.width());
        }
        if (image.isNull()) {
            image = QImage(16, 16, QImage::Format_RGB32);
            image.fill(Qt::lightGray);
        }
        QUrl name(QStringLiteral("picture:%1").arg(++pictureCount_));
        target_.document.addResource(QTextDocument::ImageResource, name, image);
        QTextImageFormat format;
        format.merge(runFormat);
        format.setName(name.toString());
        format.setWidth(size.width());
        format.setHeight(size.height());
        cursor.insertImage(format);
    }

    void EmitTable(QTextCursor& cursor, pugi::xml_node table,
                   const std::vector<ParagraphSegments>& paragraphs) {
        std::vector<pugi::xml_node> rows = word::WrappedChildren(table, "tr", names_);
        std::vector<std::vector<std::pair<pugi::xml_node, int>>> cells;
        int columns = 1;
        for (pugi::xml_node row : rows) {
            auto& rowCells = cells.emplace_back();
            int width = 0;
            for (pugi::xml_node cell : word::WrappedChildren(row, "tc", names_)) {
                int span = std::clamp(cell.child(names_.Q("tcPr").c_str())
                                          .child(names_.Q("gridSpan").c_str())
                                          .attribute(names_.val.c_str())
                                          .as_int(1),
                                      1, 63);
                rowCells.emplace_back(cell, span);
                width += span;
            }
            columns = std::max(columns, width);
        }
        if (rows.empty()) {
            return;
        }
        if (!firstInFrame_) {
            FlushMark(cursor, true);
        }
        firstInFrame_ = false;
        QTextTableFormat format;
        if (auto border = context_.styles.TableBorderColor(table)) {
            format.setBorder(1);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderBrush(*border);
        } else {
            format.setBorder(0);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        }
        format.setBorderCollapse(true);
        format.setCellPadding(4);
        format.setCellSpacing(0);
        QList<QTextLength> widths;
        for (pugi::xml_node column : table.child(names_.Q("tblGrid").c_str()).children()) {
            widths << QTextLength(QTextLength::FixedLength,
                                  column.attribute(names_.Q("w").c_str()).as_double() / 15.0);
        }
        if (widths.size() == columns) {
            format.setColumnWidthConstraints(widths);
        }
        QTextTable* qtable = cursor.insertTable(static_cast<int>(rows.size()), columns, format);
        std::unordered_map<const void*, std::size_t> byParagraph;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            byParagraph[paragraphs[i].paragraph.internal_object()] = i;
        }
        for (std::size_t r = 0; r < rows.size(); ++r) {
            int column = 0;
            for (const auto& [cell, span] : cells[r]) {
                if (span > 1 && column + span <= columns) {
                    qtable->mergeCells(static_cast<int>(r), column, 1, span);
                }
                QTextCursor inCell =
                    qtable->cellAt(static_cast<int>(r), column).firstCursorPosition();
                firstInFrame_ = true;
                for (pugi::xml_node paragraph : ParagraphsOfCell(cell)) {
                    auto found = byParagraph.find(paragraph.internal_object());
                    if (found != byParagraph.end()) {
                        EmitParagraph(inCell, paragraphs[found->second]);
                    }
                }
                FlushMark(inCell, false);
                column += span;
            }
            auto rowEnd = byParagraph.find(rows[r].internal_object());
            if (rowEnd != byParagraph.end() && column > 0) {
                QTextCursor last =
                    qtable->cellAt(static_cast<int>(r), column - 1).lastCursorPosition();
                EmitParagraph(last, paragraphs[rowEnd->second]);
            }
        }
        cursor = qtable->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        firstInFrame_ = false;
        // The block after the table is Qt's own; the next paragraph goes into it.
        afterTable_ = true;
    }

    // The paragraphs in a cell in document order, those of tables nested in it included.
    std::vector<pugi::xml_node> ParagraphsOfCell(pugi::xml_node cell) const {
        std::vector<pugi::xml_node> found;
        std::vector<pugi::xml_node> stack{cell};
        while (!stack.empty()) {
            pugi::xml_node node = stack.back();
            stack.pop_back();
            if (names_.Is(node, "p")) {
                found.push_back(node);
                continue;
            }
            std::vector<pugi::xml_node> children;
            for (pugi::xml_node child : node.children()) {
                if (child.type() == pugi::node_element) {
                    children.push_back(child);
                }
            }
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
        return found;
    }

    const BuildContext& context_;
    BlockDocument& target_;
    const word::Story& story_;
    const word::WordNames& names_;
    std::optional<std::size_t> pendingMark_;
    int pictureCount_ = 0;
    bool firstInFrame_ = true;
    bool afterTable_ = false;
};

// A text box keeps the width of its drawing and stands where the drawing puts it across the
// column: aligned, or at its offset.
void PlaceTextBox(QTextDocument& document, pugi::xml_node anchor, qreal available) {
    pugi::xml_node extent = word::FindDescendantByLocalName(anchor, "extent");
    const double width = extent.attribute("cx").as_double() / kEmuPerPixel;
    if (width < 16 || width >= available) {
        return;
    }
    qreal left = 0;
    pugi::xml_node horizontal = word::FindDescendantByLocalName(anchor, "positionH");
    std::string_view align = word::FindDescendantByLocalName(horizontal, "align").text().get();
    if (align == "center") {
        left = (available - width) / 2;
    } else if (align == "right" || align == "outside") {
        left = available - width;
    } else if (pugi::xml_node offset = word::FindDescendantByLocalName(horizontal, "posOffset")) {
        left = std::clamp(offset.text().as_double() / kEmuPerPixel, 0.0, available - width);
    }
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setLeftMargin(left);
    document.rootFrame()->setFrameFormat(frame);
    document.setTextWidth(left + width);
}

}  // namespace

int BlockDocument::DocPosition(std::size_t storyPosition) const {
    auto after = std::upper_bound(
        stretches.begin(), stretches.end(), storyPosition,
        [](std::size_t value, const Stretch& stretch) { return value < stretch.storyStart; });
    if (after == stretches.begin()) {
        return stretches.empty() ? 0 : stretches.front().docStart;
    }
    const Stretch& stretch = *std::prev(after);
    return stretch.docStart +
           static_cast<int>(std::min<std::size_t>(storyPosition - stretch.storyStart,
                                                  static_cast<std::size_t>(stretch.length)));
}

std::size_t BlockDocument::StoryPosition(int docPosition) const {
    auto after = std::upper_bound(
        stretches.begin(), stretches.end(), docPosition,
        [](int value, const Stretch& stretch) { return value < stretch.docStart; });
    if (after == stretches.begin()) {
        return stretches.empty() ? 0 : stretches.front().storyStart;
    }
    // Of the stretches starting at the same place, the last one (a mark behind hidden text, say)
    // is not always the one meant: prefer one that holds the position.
    auto holder = std::prev(after);
    while (holder != stretches.begin() && holder->length == 0 &&
           std::prev(holder)->docStart == holder->docStart) {
        --holder;
    }
    const Stretch& stretch = *holder;
    return stretch.storyStart +
           static_cast<std::size_t>(std::min(docPosition - stretch.docStart, stretch.length));
}

std::unique_ptr<BlockDocument> BuildBlockDocument(const BuildContext& context,
                                                  const BlockSpan& block) {
    auto result = std::make_unique<BlockDocument>();
    result->origin = block.start;
    QTextDocument& document = result->document;
    document.setDocumentMargin(block.kind == BlockKind::TextBox ? 6 : 0);
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    if (block.kind == BlockKind::TextBox) {
        QTextFrameFormat frame = document.rootFrame()->frameFormat();
        frame.setBorder(1);
        frame.setBorderBrush(Qt::darkGray);
        frame.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        frame.setPadding(4);
        document.rootFrame()->setFrameFormat(frame);
    }
    Builder builder(context, *result, *block.story);
    builder.EmitRange(cursor, block.start, block.end);
    document.setTextWidth(context.width);
    if (block.kind == BlockKind::TextBox) {
        PlaceTextBox(document, block.anchor, context.width);
    }
    return result;
}

}  // namespace zudu::word_view
