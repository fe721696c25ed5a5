#include "documents/fulltext/word_inline_pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "documents/fulltext/fulltext_text.h"
#include "foundation/shared_state.h"
#include "platform/text/error_text.h"
#include "platform/text/utf8.h"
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

constexpr double kEmuPerMeter = 36'000'000.0;

// The resolution at which `pixels` fill `emu`: the size the picture is shown at travels in the
// bitmap file itself, so its copy in the translation keeps it.
int DotsPerMeter(int pixels, std::int64_t emu) {
    // A header holds a positive 32-bit number; a file's odd size must not overflow it.
    const double dots = pixels * kEmuPerMeter / static_cast<double>(emu);
    return static_cast<int>(std::lround(std::clamp(dots, 1.0, 1e9)));
}

std::int64_t ShownEmu(int pixels, int dotsPerMeter) {
    return std::llround(pixels * kEmuPerMeter / dotsPerMeter);
}

QImage ClipboardBitmap(word::Application& application) {
    const std::optional<word::ClipboardPicture> picture = application.clipboard().Picture();
    if (!picture)
        throw std::runtime_error("剪贴板上没有图片。");
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(picture->bytes.data()),
                            static_cast<int>(picture->bytes.size()))) {
        throw std::runtime_error("剪贴板上的图片无法读成位图。");
    }
    if (picture->shownSize) {
        image.setDotsPerMeterX(DotsPerMeter(image.width(), picture->shownSize->first));
        image.setDotsPerMeterY(DotsPerMeter(image.height(), picture->shownSize->second));
    }
    return image;
}

std::string BitmapBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        throw std::runtime_error("图片无法转成位图。");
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
    SavePictures(pictures, false);
}

void InlinePictures::SaveCopyablePictures(TArrBit& pictures) {
    SavePictures(pictures, true);
}

void InlinePictures::SavePictures(TArrBit& pictures, bool leaveOutFailures) {
    pictures.clear();
    word::Selection& selection = application_.Selection();
    const word::InlineShapes shapes = selection.Range().InlineShapes();
    const long count = shapes.Count();
    for (long i = 1; i <= count; ++i) {
        pictures.emplace_back();
        try {
            pictures.back() = SavePicture(shapes.Item(i));
        } catch (const std::exception& error) {
            if (!leaveOutFailures)
                throw;
            WriteDiagnosticLine(u"出错啦！[466]第" + text::FromUtf8(std::to_string(i)) +
                                u"张图片无法复制，译文中略去：" + text::ErrorText(error));
        }
    }
}

std::string InlinePictures::SavePicture(const word::InlineShape& shape) {
    shape.Range().Copy();
    const QImage bitmap = ClipboardBitmap(application_);
    const std::filesystem::path path = NewPictureFilePath(win::ProgramFile("file"));
    if (!bitmap.save(QString::fromStdString(path.string()), "BMP"))
        throw std::runtime_error("图片无法存入 " + path.string() + "。");
    return path.string();
}

void InlinePictures::CopyBitmapFileToClipboard(const std::string& path) {
    QImage bitmap;
    if (!bitmap.load(QString::fromStdString(path), "BMP"))
        throw std::runtime_error("图片文件 " + path + " 无法读取。");
    word::ClipboardPicture picture{"image/bmp", BitmapBytes(bitmap), std::nullopt};
    if (bitmap.dotsPerMeterX() > 0 && bitmap.dotsPerMeterY() > 0) {
        picture.shownSize = std::make_pair(ShownEmu(bitmap.width(), bitmap.dotsPerMeterX()),
                                           ShownEmu(bitmap.height(), bitmap.dotsPerMeterY()));
    }
    application_.clipboard().SetPicture(std::move(picture));
}

void InlinePictures::PastePictures(const TArrBit& pictures) {
    for (const std::string& path : pictures) {
        if (path.empty() || !std::filesystem::exists(path))
            continue;
        // The translation goes on without a picture whose file cannot be read.
        try {
            CopyBitmapFileToClipboard(path);
        } catch (const std::exception& error) {
            WriteDiagnosticLine(u"出错啦！[467]" + text::ErrorText(error));
            continue;
        }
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
