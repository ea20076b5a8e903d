#include "StateTextGuard.h"

#include <benchmark/benchmark.h>

#include <string>

// The guard at the size limit, by shape of text. Time is linear in the text; the
// distinct-attribute check makes elements full of attributes the slowest shape.
static std::string largestText (int shape)
{
    const auto limit = StateTextGuard::maxTextBytes;
    std::string text;

    switch (shape)
    {
        case 0: // one long comment
            text = "<a><!--" + std::string (limit - 14, 'x') + "--></a>";
            break;

        case 1: // many small elements
            text = "<a>";
            while (text.size() + 8 < limit)
                text += "<b c=\"\"/>";
            text += "</a>";
            break;

        case 2: // elements with the most attributes, each compared with the ones before
            text = "<a>";
            while (text.size() + 4096 < limit)
            {
                text += "<b";
                for (int i = 0; i < StateTextGuard::maxAttributes; ++i)
                    text += " n" + std::to_string (i) + "=\"\"";
                text += "/>";
            }
            text += "</a>";
            break;

        default: // numeric references
            text = "<a>";
            while (text.size() + 16 < limit)
                text += "&#x10FFFF;";
            text += "</a>";
            break;
    }

    return text;
}

static void BM_StateTextGuardAtTheSizeLimit (benchmark::State& state)
{
    const auto text = largestText ((int) state.range (0));

    for (auto _ : state)
        if (! StateTextGuard::isWellFormed (text))
            state.SkipWithError ("rejected");

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.size());
}
BENCHMARK (BM_StateTextGuardAtTheSizeLimit)->DenseRange (0, 3);
