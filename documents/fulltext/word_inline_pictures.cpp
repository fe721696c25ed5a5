#include "documents/fulltext/word_inline_pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "documents/fulltext/fulltext_text.h"
#include "platform/win/program_folder.h"
#include "platform/word/application.h"

namespace zudu {
namespace {

std::string TimeName() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char name[16];
    std::snprintf(name, sizeof name, "%02d%02d%02d%02d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(milliseconds));
    return name;
}

QImage ClipboardBitmap(word::Application& application) {
    const std::optional<word::ClipboardPicture> picture = application.clipboard().Picture();
    if (!picture)
        throw std::runtime_error("The clipboard holds no picture.");
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(picture->bytes.data()),
                            static_cast<int>(picture->bytes.size()))) {
        throw std::runtime_error("The picture on the clipboard cannot be read as a bitmap.");
    }
    return image;
}

std::string BitmapBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        throw std::runtime_error("The picture cannot be turned into a bitmap.");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

std::filesystem::path NewPictureFilePath(const std::filesystem::path& folder) {
    const std::string name = TimeName();
    std::filesystem::path path = folder / (name + ".bmp");
    // Two pictures saved within one millisecond would otherwise share a file.
    for (int suffix = 1; std::filesystem::exists(path); ++suffix) {
        path = folder / (name + "_" + std::to_string(suffix) + ".bmp");
    }
    return path;
}

void InlinePictures::SaveInlinePictures(TArrBit& pictures) {
    pictures.clear();
    word::Selection& selection = application_.Selection();
    const word::InlineShapes shapes = selection.Range().InlineShapes();
    const long count = shapes.Count();
    for (long i = 1; i <= count; ++i) {
        shapes.Item(i).Range().Copy();
        pictures.emplace_back();
        const QImage bitmap = ClipboardBitmap(application_);
        const std::filesystem::path path = NewPictureFilePath(win::ProgramFile("file"));
        if (!bitmap.save(QString::fromStdString(path.string()), "BMP"))
            throw std::runtime_error("The picture cannot be saved to " + path.string() + ".");
        pictures.back() = path.string();
    }
}

void InlinePictures::CopyBitmapFileToClipboard(const std::string& path) {
    QImage bitmap;
    if (!bitmap.load(QString::fromStdString(path), "BMP"))
        throw std::runtime_error("The picture file " + path + " cannot be read.");
    application_.clipboard().SetPicture(word::ClipboardPicture{"image/bmp", BitmapBytes(bitmap)});
}

void InlinePictures::PastePictures(const TArrBit& pictures) {
    for (const std::string& path : pictures) {
        if (path.empty() || !std::filesystem::exists(path))
            continue;
        CopyBitmapFileToClipboard(path);
        application_.Selection().PasteAndFormat(0);
    }
}

void InlinePictures::RestoreInlinePictures(const std::u16string& source, const TArrBit& pictures) {
    word::Selection& selection = application_.Selection();
    long typed = 0;
    std::size_t next = 0;
    std::u16string_view rest = source;
    for (auto at = rest.find(kPicturePlaceholder); at != std::u16string_view::npos;
         at = rest.find(kPicturePlaceholder)) {
        if (at > 0)
            selection.TypeText(rest.substr(0, at));
        typed += static_cast<long>(at);
        if (next < pictures.size()) {
            CopyBitmapFileToClipboard(pictures[next++]);
            selection.PasteAndFormat(0);
            ++typed;
        }
        rest.remove_prefix(at + 1);
    }
    if (!rest.empty())
        selection.TypeText(rest);
    typed += static_cast<long>(rest.size());
    // Only what was typed is selected: a placeholder without a picture took no place.
    selection.MoveLeft(word::wdCharacter, typed, word::wdExtend);
}

}  // namespace zudu
