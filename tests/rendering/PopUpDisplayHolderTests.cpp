/*
 * Checks the options, starting state and thread safety of a pop-up text holder. Options are merged
 * field by field, and the text is read on one thread while another keeps replacing it.
 */
#include <zov_tools/include_zov_tools.h>
#include <gtest/gtest.h>

TEST (PopUpDisplayOptions, MergesOnlyPresentFields)
{
    zov::PopUpDisplayOptions base;
    base.delayMs = 50;
    base.justification = juce::Justification::left;

    zov::PopUpDisplayOptions update;
    update.offset = juce::Point<int> (7, -3);
    // Set in both records, so this field shows that the update wins; delayMs is set only in the
    // base and has to survive.
    update.justification = juce::Justification::bottom;

    base.setOptions (update);
    EXPECT_EQ (base.delayMs, 50);
    EXPECT_EQ (base.offset, juce::Point<int> (7, -3));
    EXPECT_EQ (base.justification, (int) juce::Justification::bottom);
    EXPECT_FALSE (base.font.has_value());
    EXPECT_FALSE (base.textColour.has_value());
    EXPECT_FALSE (base.boundingComponent.has_value());
    EXPECT_FALSE (base.showWhileDragging.has_value());

    // An empty record changes nothing.
    base.setOptions ({});
    EXPECT_EQ (base.delayMs, 50);
}

TEST (PopUpDisplayHolder, StartsSwitchedOffAndEmpty)
{
    zov::PopUpDisplayHolder holder;
    EXPECT_FALSE (holder.popUpEnabled);
    EXPECT_TRUE (holder.popUpText.get().isEmpty());
    EXPECT_EQ (holder.popUpDisplay, nullptr);
    EXPECT_FALSE ((bool) holder.popUpBackground);
    EXPECT_FALSE (holder.popUpOptions.delayMs.has_value());
}

TEST (PopUpDisplayHolder, ReadersAlwaysGetAWholeText)
{
    zov::PopUpDisplayHolder holder;
    // The two texts differ in both length and letters, so a read that mixed them would equal
    // neither.
    const juce::String a = juce::String::repeatedString ("a", 200);
    const juce::String b = juce::String::repeatedString ("b", 300);
    // Set before the writer starts, so a read that comes ahead of the first write also finds one
    // of the two texts.
    holder.popUpText = a;

    std::atomic<bool> stop { false }, started { false };
    std::thread writer ([&]
    {
        // Holds the writer back until the reader is about to enter its loop, so that reads and
        // writes overlap.
        while (! started.load())
            std::this_thread::yield();

        // Starts with b because a is already stored, so each write changes the text.
        for (int i = 0; i < 20000; ++i)
            holder.popUpText = (i % 2 == 0) ? b : a;

        stop = true;
    });

    int reads = 0;
    started = true;

    while (! stop.load())
    {
        const auto t = holder.popUpText.get();
        ASSERT_TRUE (t == a || t == b);
        ++reads;
    }

    // The writer uses the holder and both flags by reference, so it has to end before they go out
    // of scope.
    writer.join();
    EXPECT_GT (reads, 0);
}
