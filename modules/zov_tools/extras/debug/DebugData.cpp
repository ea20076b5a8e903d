/*
 * Collects flagged messages, keeps the latest in a ring and sends those whose flag is on to
 * textSink. post fills the incoming queue; the drain timer empties it into history and sends the
 * new text, while resendHistory rebuilds the text from the ring on demand. The instance pointer
 * owns nothing: holders of a Ptr keep the object alive, and instanceLock guards creation, posting
 * and the end of its life.
 */
namespace zov::Debug
{
namespace
{
    // Guards creation, the instance pointer's users on other threads and destruction.
    juce::CriticalSection& instanceLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    bool creationUnderWay = false;
} // namespace

std::atomic<Data*> Data::instance { nullptr };

Data::Data (const juce::File& settingsBaseFolder)
    : history ((size_t) capacity),
      properties (settingsName, settingsBaseFolder),
      drainTimer ([this] { drainEntries(); }, drainIntervalMilliseconds)
{
    drainTimer.start();
}

Data::~Data()
{
    drainTimer.stop();
    saveFlags();

    const juce::ScopedLock sl (instanceLock());
    auto* self = this;
    // Clears the pointer only if it still names this object; getInstance may have stored a
    // successor once the count fell to zero.
    instance.compare_exchange_strong (self, nullptr);
}

Data::Ptr Data::getInstance (const juce::File& settingsBaseFolder)
{
    const juce::ScopedLock sl (instanceLock());

    // An instance whose last reference is gone is being destroyed: make a new one.
    if (auto* existing = instance.load(); existing != nullptr && existing->getReferenceCount() > 0)
        return existing;

    // The lock is re-entrant, so a nested call on the building thread gets this far; the flag
    // stops it from building a second instance.
    if (creationUnderWay)
        return nullptr;

    creationUnderWay = true;
    Ptr created (new Data (settingsBaseFolder));
    instance.store (created.get());
    creationUnderWay = false;
    return created;
}

bool Data::post (const juce::String& flag, const juce::String& text)
{
    // Held through the push: the destructor needs this lock before its members go, so data stays
    // valid here.
    const juce::ScopedLock sl (instanceLock());
    auto* data = instance.load();

    if (data == nullptr)
        return false;

    // One producer at a time for the queue.
    const juce::ScopedLock producer (data->lock);
    return data->incoming.push ({ flag, text, true });
}

bool Data::isShown (const juce::String& flag)
{
    return flags.try_emplace (flag, true).first->second;
}

void Data::send (const juce::String& text)
{
    if (textSink != nullptr)
        textSink (text);
}

void Data::drainEntries()
{
    juce::String text;

    // The count is fixed up front, so messages posted meanwhile wait for the next tick.
    for (auto n = incoming.getNumReady(); n > 0; --n)
    {
        LogEntry entry;

        if (! incoming.pop (entry))
            break;

        if (isShown (entry.flag))
            text << entry.text << "\n";

        // Hidden entries are kept too, so switching their flag on can still show them. The move
        // comes last because entry's text is needed above.
        history[(size_t) historyPosition] = std::move (entry);

        if (++historyPosition == capacity)
        {
            historyPosition = 0;
            historyWrapped = true;
        }
    }

    send (text);
}

void Data::resendHistory()
{
    juce::String text;
    // After 1030 messages historyPosition is 6 and the ring is full: reading starts at slot 6, the
    // oldest, and ends at slot 5.
    const auto first = historyWrapped ? historyPosition : 0;
    const auto count = historyWrapped ? capacity : historyPosition;

    for (int i = 0; i < count; ++i)
    {
        const auto& entry = history[(size_t) ((first + i) % capacity)];

        if (isShown (entry.flag))
            text << entry.text << "\n";
    }

    send (text);
}

bool Data::saveFlags()
{
    if (sectionName.isEmpty())
        return false;

    auto* settings = properties.getUserSettings();

    if (settings == nullptr)
        return false;

    juce::XmlElement section (encodeXmlName (sectionName));

    for (const auto& [name, on] : flags)
        if (name.isNotEmpty())
            section.setAttribute (encodeXmlName (name), on ? "1" : "0");

    settings->setValue (sectionName, &section);
    return settings->saveIfNeeded();
}

void Data::setFlag (const juce::String& name, bool on)
{
    flags[name] = on;
}

bool Data::isFlagOn (const juce::String& name) const
{
    // find, unlike isShown, adds nothing: an unknown flag reads as off.
    const auto found = flags.find (name);
    return found != flags.end() && found->second;
}

juce::StringArray Data::getFlagNames() const
{
    juce::StringArray names;

    for (const auto& flag : flags)
        names.add (flag.first);

    return names;
}

void Data::toggleFlag (const juce::String& name, bool wasOn)
{
    setFlag (name, ! wasOn);
    saveFlags();
    resendHistory();
}

void Data::addFlagItems (juce::PopupMenu& menu, juce::TextEditor* log)
{
    const Ptr self (this);
    const juce::Component::SafePointer<juce::TextEditor> safeLog (log);

    for (const auto& [name, on] : flags)
    {
        menu.addItem (name, true, on, [self, safeLog, flagName = name, wasOn = on]
        {
            // Cleared first, because toggleFlag sends the whole shown history again.
            if (safeLog != nullptr)
                safeLog->clear();

            self->toggleFlag (flagName, wasOn);
        });
    }
}
} // namespace zov::Debug
