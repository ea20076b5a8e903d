// Draws the editor's pictures into PNG files at build time.
//   quillon_artwork <fonts folder> <output file>...
// Each output is named after the picture it holds; every picture of the table must
// be asked for, so the build's list and the table cannot drift apart.

#include "ArtworkTable.h"
#include "PalettePng.h"

#include <atomic>
#include <iostream>
#include <map>

namespace
{
// Draws one picture, checks it against the size promised by the table and writes it as a PNG. For
// a strip the expected height covers all its frames together. False means that some step failed.
bool writePicture (const artwork::Artwork& artwork, const juce::File& file)
{
    const auto image = artwork.draw();

    if (image.getWidth() != artwork.width || image.getHeight() != artwork.height)
    {
        std::cerr << artwork.fileName << ": drawn " << image.getWidth() << " x " << image.getHeight() << std::endl;
        return false;
    }

    // Encoding goes to memory first, so a failed encoding leaves any existing file as it was.
    juce::MemoryOutputStream png;
    const auto encoded = artwork.paletteInk.has_value() ? artwork::writeSingleInkPalettePng (image, *artwork.paletteInk, png)
                                                        : juce::PNGImageFormat().writeImageToStream (image, png);

    return encoded && file.getParentDirectory().createDirectory() && file.replaceWithData (png.getData(), png.getDataSize());
}

// Draws and writes one picture on a pool thread. It keeps references to the table entry and the
// shared flag, so both must outlive the job.
class PictureJob : public juce::ThreadPoolJob
{
public:
    PictureJob (const artwork::Artwork& a, juce::File f, std::atomic<bool>& ok)
        : juce::ThreadPoolJob (a.fileName), artwork (a), file (std::move (f)), allWritten (ok)
    {
    }

    JobStatus runJob() override
    {
        if (! writePicture (artwork, file))
        {
            std::cerr << "could not write " << file.getFullPathName() << std::endl;
            // Jobs store nothing but false here, so they can share the flag in any order without
            // one success hiding another job's failure.
            allWritten = false;
        }
        return jobHasFinished;
    }

private:
    const artwork::Artwork& artwork;
    juce::File file;
    std::atomic<bool>& allWritten;
};
} // namespace

int main (int argc, char* argv[])
{
    // The program name, the fonts folder and at least one output make three arguments.
    if (argc < 3)
    {
        std::cerr << "usage: quillon_artwork <fonts folder> <output file>..." << std::endl;
        return 2;
    }

    // Typefaces live in caches that JUCE deletes at its shutdown.
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    try
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const artwork::Lettering lettering { juce::File (juce::String::fromUTF8 (argv[1])) };
        const auto table = artwork::artworkTable (lettering);

        // The pointers lead into table, which is const from here on and so does not move its
        // entries.
        std::map<juce::String, const artwork::Artwork*> byName;
        for (const auto& a : table)
            byName[a.fileName] = &a;

        // Keyed by file name without the folder. If a name is given twice, the later path replaces
        // the earlier one.
        std::map<juce::String, juce::File> requested;
        for (int i = 2; i < argc; ++i)
        {
            const auto file = juce::File (juce::String::fromUTF8 (argv[i]));
            if (byName.count (file.getFileName()) == 0)
            {
                std::cerr << "no picture is called " << file.getFileName() << std::endl;
                return 1;
            }
            requested[file.getFileName()] = file;
        }

        // The opposite check to the one above. Once both pass, the lookup in requested further
        // down finds an entry for each picture instead of inserting an empty file.
        for (const auto& a : table)
            if (requested.count (a.fileName) == 0)
            {
                std::cerr << a.fileName << " is drawn but not asked for" << std::endl;
                return 1;
            }

        std::atomic<bool> allWritten { true };
        {
            juce::ThreadPool pool (juce::jmax (1, juce::SystemStats::getNumCpus()));
            std::vector<std::unique_ptr<PictureJob>> jobs;

            // Longest first, so the strips do not end up last on one thread.
            std::vector<const artwork::Artwork*> order;
            for (const auto& a : table)
                order.push_back (&a);
            // The frame count stands in for the drawing time. Pictures with equal counts keep
            // their table order.
            std::stable_sort (order.begin(), order.end(), [] (auto* x, auto* y) { return x->frames > y->frames; });

            for (const auto* a : order)
            {
                jobs.push_back (std::make_unique<PictureJob> (*a, requested[a->fileName], allWritten));
                // False leaves ownership with the jobs vector instead of the pool.
                pool.addJob (jobs.back().get(), false);
            }

            // The wait is essential: jobs is declared after pool and so is destroyed before it,
            // which would delete jobs that are still queued or running.
            while (pool.getNumJobs() > 0)
                juce::Thread::sleep (5);
        }

        std::cout << "drew " << table.size() << " pictures in "
                  << juce::String ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0, 1) << " s" << std::endl;
        return allWritten ? 0 : 1;
    }
    catch (const std::exception& e)
    {
        std::cerr << e.what() << std::endl;
        return 1;
    }
}
