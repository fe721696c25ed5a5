/*
 * Implements the printing window. Send reads the current kind and label from the shared results
 * and writes a "notify" line. For kind 0 it adds the senses; for kind 3 it adds the corpus and
 * engine lists and marks the end for WaitForEnd. All writes to the stream are serialised by
 * mutex_.
 */
#include "tests/lookup/tools/lookup_printer.h"

#include "foundation/shared_state.h"
#include "platform/text/utf8.h"

namespace zudu::tools {
namespace {

std::string U8(const std::u16string& text) {
    return text::ToUtf8(text);
}

}  // namespace

std::intptr_t PrintingWindow::Send(const win::WindowMessage& message) {
    std::int32_t kind = 0;
    std::u16string label;
    // Kind and label are read in one ReadSharedResults call so both belong to the same
    // notification.
    ReadSharedResults([&] {
        kind = LookupResultKind;
        label = LookupResultText;
    });
    std::lock_guard lock(mutex_);
    out_ << "notify " << kind << ' ' << U8(label) << '\n';
    // Each dictionary's senses replace the previous one's, as the window draws them at once.
    if (kind == 0)
        PrintSenses(out_);
    if (kind == 3) {
        PrintResultLists(out_);
        // end_ is set under mutex_ before notify_all, so WaitForEnd's predicate cannot miss it.
        // With a zero timeout, WaitForEnd just tests whether code 3 has come.
        end_ = true;
        ended_.notify_all();
    }
    // Flushing after every notification makes the output appear while the look-up is still
    // running.
    out_.flush();
    return 0;
}

bool PrintingWindow::WaitForEnd(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, timeout, [this] { return end_; });
}

void PrintSenses(std::ostream& out) {
    ReadSharedResults([&] {
        for (const TMeanSec& section : MeanSecs) {
            // A section prints as, for example, "meansec word | n. | 1", followed by its indented
            // sense lines.
            out << "meansec " << U8(section.Query) << " | " << U8(section.PartOfSpeech) << " | "
                << section.Number << '\n';
            for (const TWordMeanRec& sense : section.Senses) {
                out << "  sense " << U8(sense.SenseText) << " | " << U8(sense.ExtraLine) << " | "
                    << U8(sense.SenseKey) << '\n';
            }
        }
    });
}

void PrintResultLists(std::ostream& out) {
    ReadSharedResults([&] {
        // Corpus hits come before engine answers, with fields separated by " | ", so a reader can
        // split each line on that separator.
        for (const TQiyeResultRec& hit : QiyeResults) {
            out << "qiye " << U8(hit.Query) << " | " << U8(hit.Kind) << " | " << U8(hit.SrcSentence)
                << " | " << U8(hit.TarSentence) << " | " << U8(hit.TermSrc) << '\n';
        }
        for (const TWebTranResultRec& record : WebTranResults) {
            out << "web " << U8(record.Engine) << " | " << U8(record.Query) << " | "
                << U8(record.Translation) << '\n';
        }
    });
}

}  // namespace zudu::tools
