#pragma once

// Drawing a look-up's answers into the two result panes: the dictionary senses into the "词典"
// pane, the corpus hits and the engines' answers into the "翻译" pane, each answer as a link whose
// tag and text go into NowDicts. Works on the pane models only, so it runs without a window; the
// main window hands it its panes, its style set and the query box's text.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/shared_state.h"
#include "platform/rich/rich_view_edit.h"

namespace zudu {

// What one notification hands the drawing: the notification's values and the lists as they were
// while the worker waited. Taken under the shared results' lock, so a worker that writes meanwhile
// (a newer one, never an older one) cannot change them half-way through the drawing.
struct LookupSnapshot {
    bool Arrived = false;
    std::int32_t Kind = -1;
    std::u16string Label;
    std::u16string Query;
    TQiyeResultArr Qiye;
    TWebTranResultArr WebTran;
    PMeanSecArr Senses;

    static LookupSnapshot Take();
};

class ResultPaneDrawing {
  public:
    ResultPaneDrawing(rich::TRichViewEdit& dictionaryPane, rich::TRichViewEdit& translationPane,
                      rich::TRVStyle& styles, std::function<std::u16string()> queryBoxText)
        : rve_t(dictionaryPane),
          rve_e(translationPane),
          rvs(styles),
          queryBoxText_(std::move(queryBoxText)) {}

    // Message 34: codes 2 and 3 put the "no result" text into a pane that holds no answer, codes 0
    // and 1 draw the step's results (nothing once the window is closing).
    void LookupDone(const LookupSnapshot& snapshot, bool closing);

    // Draws one dictionary step (appended to the "词典" pane) or one corpus or engine step (the
    // "翻译" pane redrawn whole).
    void ShowLookupResults(const LookupSnapshot& snapshot, const std::u16string& label,
                           bool closing);

  private:
    class Links;

    void DrawCorpusHits(const LookupSnapshot& snapshot, Links& links);
    void DrawEngineBlocks(const LookupSnapshot& snapshot);
    void DrawSenses(const LookupSnapshot& snapshot, Links& links);
    void ReplaceWithNoResult(rich::TRichViewEdit& pane);

    rich::TRichViewEdit& rve_t;
    rich::TRichViewEdit& rve_e;
    rich::TRVStyle& rvs;
    std::function<std::u16string()> queryBoxText_;
};

// A date of a corpus hit as "yyyy-mm-dd". The field is read as the system's date format writes
// it: year, month and day separated by "-", "/" or ".", optionally followed by a time of day.
// Throws EConvertError for any other text.
std::u16string CorpusDate(const std::u16string& field);

}  // namespace zudu
