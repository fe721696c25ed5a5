#pragma once

// The dictionary resource of a Baidu answer: a JSON text in "trans_result"[0]["dict"], given for
// words and short phrases from English or Chinese. Its "word_result"/"simple_means"/"symbols" hold
// the pronunciation and, per part of speech, the meanings (plain texts for English words, objects
// with the English "text" for Chinese ones).

#include <nlohmann/json.hpp>
#include <string_view>

#include "plugins/support/engine_plugin.h"

namespace zudu::plugin::web {

// One section per part of speech, numbered from 1, each with one sense that lists its meanings
// separated by ";"; the pronunciation is the first sense's further line. Nothing when the answer
// has no dictionary resource.
void AddBaiduSenses(const nlohmann::json& answer, std::u16string_view query,
                    const Results& results);

}  // namespace zudu::plugin::web
