/*
 * Checks and repairs restored state trees in place. One walk goes through a parameter tree and
 * just tests its numbers; the other goes through a settings tree and rewrites the properties
 * listed in a rule table into their ranges. Both read stored numbers through the same strict
 * parser, handle a node before its children and stop at the first value that cannot be read. A
 * false result can leave earlier settings already rewritten, so the tree must then be discarded.
 */
#include "StateSanitiser.h"

#include "SharedConstants.h"

#include <cfloat>
#include <cmath>
#include <optional>

namespace
{
const juce::Identifier parameterValueIdt { "value" };

enum class Rule
{
    clampedInteger, // truncated, then clamped to [low, high]
    integerOrFallback, // truncated; outside [low, high] becomes the fallback
    clampedReal, // clamped to [low, high]
    boolean // read as the tree's readers read a flag
};

// Both limits are inclusive. A boolean rule reads none of the three numbers, so its rows end after
// the rule.
struct PropertyRule
{
    juce::Identifier property;
    Rule rule;
    double low = 0.0, high = 0.0;
    int fallback = 0;
};

const std::vector<PropertyRule>& rootTreeRules()
{
    // The two integer rules treat a bad index differently: with bands 0 to 4, a stored 7 becomes 4
    // for currentBandIndexIdt but Bands::none for keyListenBandIdt.
    static const std::vector<PropertyRule> rules {
        { currentBandIndexIdt, Rule::clampedInteger, Bands::indices.minimum, Bands::indices.maximum },
        { keyListenBandIdt, Rule::integerOrFallback, Bands::none, Bands::indices.maximum, Bands::none },
        { detectorSourceIdt, Rule::integerOrFallback, (double) detectorSources.first, (double) detectorSources.last(), detectorSources.first },
        { rmsWindowIdt, Rule::clampedInteger, rmsWindowRange.minimum, rmsWindowRange.maximum },
        { sourceHighpassCutoffIdt, Rule::clampedReal, Cutoffs::sourceRange.minimum, Cutoffs::sourceRange.maximum },
        { sourceLowpassCutoffIdt, Rule::clampedReal, Cutoffs::sourceRange.minimum, Cutoffs::sourceRange.maximum },
        { expanderMaxGainIdt, Rule::clampedReal, expanderMaxGainRange.minimum, expanderMaxGainRange.maximum },
        { limiterStateIdt, Rule::clampedInteger, limiterStateDefault, (double) limiterStates.last() },
        { stereoModeIdt, Rule::clampedInteger, (double) stereoModes.first, (double) stereoModes.last() },
        { gainOriginIdt, Rule::clampedInteger, (double) gainOrigins.first, (double) gainOrigins.last() },
        { FUGModeIdt, Rule::boolean },
        { punchEnabledIdt, Rule::boolean },
        { msEncodeInIdt, Rule::boolean },
        { msEncodeOutIdt, Rule::boolean },
    };

    return rules;
}

// Stored values are attribute texts. JUCE's own conversion reads "abc" as 0, so the
// whole text must be one finite number.
std::optional<double> finiteNumber (const juce::var& value)
{
    double number = 0.0;

    if (value.isString())
    {
        const auto text = value.toString().trim();
        auto start = text.getCharPointer(), end = start;
        number = juce::CharacterFunctions::readDoubleValue (end);

        // The parse moves end past what it consumed. If end has not moved there was no number, as
        // with empty text; if characters remain, as in "12abc", the text is refused.
        if (end == start || ! end.isEmpty())
            return std::nullopt;
    }
    else if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
    {
        number = static_cast<double> (value);
    }
    else
    {
        return std::nullopt;
    }

    // A var that already holds a double can be NaN or infinite, so the test covers both branches
    // above.
    return std::isfinite (number) ? std::optional<double> (number) : std::nullopt;
}

std::optional<bool> flag (const juce::var& value)
{
    if (value.isString())
    {
        const auto text = value.toString().trim();

        if (text.equalsIgnoreCase ("true"))
            return true;

        if (text.equalsIgnoreCase ("false"))
            return false;
    }

    // Other text falls through to here: "1" and "0.5" give true, "0" gives false and "yes" gives
    // no value.
    if (const auto number = finiteNumber (value))
        return *number != 0.0;

    return std::nullopt;
}

bool applyRule (juce::ValueTree& tree, const PropertyRule& r)
{
    if (r.rule == Rule::boolean)
    {
        const auto on = flag (tree[r.property]);

        // A value tree tells a change of type as a change: text "1" over true would
        // notify every listener although the switch stays where it is.
        if (on)
            tree.setProperty (r.property, *on, nullptr);

        return on.has_value();
    }

    const auto number = finiteNumber (tree[r.property]);

    if (! number)
        return false;

    switch (r.rule)
    {
        case Rule::clampedInteger:
            // The clamp precedes the cast because converting a double outside int's range is
            // undefined. With limits 0 and 4, 2.9 becomes 2 and 1e30 becomes 4.
            tree.setProperty (r.property, (int) std::trunc (juce::jlimit (r.low, r.high, *number)), nullptr);
            break;

        case Rule::integerOrFallback:
        {
            // Truncation precedes the range test: in a range of 1 to 3, 3.9 counts as 3 and is
            // kept, while 0.9 counts as 0 and takes the fallback.
            const auto inSet = std::trunc (*number) >= r.low && std::trunc (*number) <= r.high;
            tree.setProperty (r.property, inSet ? (int) std::trunc (*number) : r.fallback, nullptr);
            break;
        }

        case Rule::clampedReal:
            tree.setProperty (r.property, juce::jlimit (r.low, r.high, *number), nullptr);
            break;

        case Rule::boolean:
            break;
    }

    return true;
}
} // namespace

bool sanitiseRestoredParameters (juce::ValueTree& storedParameters)
{
    if (storedParameters.hasProperty (parameterValueIdt))
    {
        const auto number = finiteNumber (storedParameters[parameterValueIdt]);

        // The store reads the value as a float: beyond FLT_MAX it would be infinite.
        if (! number || std::abs (*number) > (double) FLT_MAX)
            return false;
    }

    for (auto child : storedParameters)
        if (! sanitiseRestoredParameters (child))
            return false;

    return true;
}

bool sanitiseRestoredTree (juce::ValueTree& storedRootTree)
{
    storedRootTree.removeProperty (sidechainAvailableIdt, nullptr);

    // An absent property is skipped; without the hasProperty test its void value would count as
    // unreadable and refuse the tree.
    for (const auto& r : rootTreeRules())
        if (storedRootTree.hasProperty (r.property) && ! applyRule (storedRootTree, r))
            return false;

    // A ValueTree is a handle to shared data, so edits made through the copy in child reach the
    // stored node.
    for (auto child : storedRootTree)
        if (! sanitiseRestoredTree (child))
            return false;

    return true;
}
