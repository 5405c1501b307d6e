#pragma once
#include "sources/source_address.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// State of one entry of the import list.
namespace VideoSourceState {
Q_NAMESPACE
QML_ELEMENT
enum Value { none = 0, checking = 1, success = 2, error = 3, add = 4 };
Q_ENUM_NS(Value)
} // namespace VideoSourceState

// Mode of the source management page.
namespace VideoSourceManagerState {
Q_NAMESPACE
QML_ELEMENT
enum Value { none = 0, delete_ = 1, export_ = 2 };
Q_ENUM_NS(Value)
} // namespace VideoSourceManagerState

// The bookkeeping of one imported source list: which entries are dropped as
// present, the test pass with its counters, the selection and the install plan.
// `Source` has the text fields `api`, `instance` and `code` and the flags
// `isLock` and `noHistory`.
template <typename Source>
class SourceImportList
{
public:
    using State = VideoSourceState::Value;
    struct Entry
    {
        Source source;
        State state = VideoSourceState::none;
    };
    struct Install
    {
        QList<Source> added;    // new addresses, in list order
        QList<Source> replaced; // carry the installed record's exact address
    };

    const QList<Entry> &entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }
    int successCount() const { return m_success; }
    int errorCount() const { return m_error; }
    int repeatCount() const { return m_repeat; }
    // Tells answers of an earlier list from those of the current one.
    quint64 generation() const { return m_generation; }
    int addCount() const
    {
        int n = 0;
        for (const auto &e : m_entries)
            n += e.state == VideoSourceState::add;
        return n;
    }
    bool passFinished() const { return m_success + m_error == m_entries.size(); }

    void reset(const QList<Source> &sources)
    {
        ++m_generation;
        m_entries.clear();
        for (const auto &s : sources)
            m_entries.append(Entry{s, VideoSourceState::none});
        m_success = m_error = m_repeat = 0;
    }

    // Drops API entries that are installed (any installed source, shown or
    // not) or that came earlier in the document. Script entries stay: they
    // are told apart by their code during the test.
    void compare(const QStringList &installedApis)
    {
        m_repeat = 0;
        QSet<QString> installed;
        for (const auto &api : installedApis)
            installed.insert(SourceAddress::key(api));
        QSet<QString> seen;
        QList<Entry> kept;
        for (const auto &e : m_entries) {
            const QString k = SourceAddress::key(e.source.api);
            if (!e.source.instance.isEmpty()) {
                seen.insert(k);
                kept.append(e);
                continue;
            }
            if (seen.contains(k) || installed.contains(k)) {
                ++m_repeat;
                continue;
            }
            seen.insert(k);
            kept.append(e);
        }
        m_entries = kept;
    }

    // Starts a pass: error and untested entries become `checking` and are
    // returned; usable ones count as successes at once.
    QList<Source> beginPass()
    {
        m_success = m_error = 0;
        QList<Source> toTest;
        for (auto &e : m_entries) {
            switch (e.state) {
            case VideoSourceState::none:
            case VideoSourceState::error:
                e.state = VideoSourceState::checking;
                toTest.append(e.source);
                break;
            case VideoSourceState::add:
            case VideoSourceState::success:
                ++m_success;
                break;
            case VideoSourceState::checking:
                break;
            }
        }
        return toTest;
    }

    // The answer for an API entry: a body means usable.
    void finishApi(const QString &api, bool answered)
    {
        if (int i = checkingIndex(api); i >= 0)
            setResult(i, m_entries[i].source, answered ? VideoSourceState::success : VideoSourceState::error);
    }

    // The answer for a script entry: its fetched program (nullopt or empty: failed).
    // `installedCode` gives the code of the installed source with that address, if any.
    // Equal code is a repeat and leaves the list.
    void finishScript(const QString &api, const std::optional<QString> &code,
                      const std::function<std::optional<QString>(const QString &api)> &installedCode)
    {
        const int i = checkingIndex(api);
        if (i < 0)
            return;
        if (!code || code->isEmpty()) {
            setResult(i, m_entries[i].source, VideoSourceState::error);
            return;
        }
        const auto current = installedCode(api);
        if (current && *current == *code) {
            const QString k = SourceAddress::key(api);
            m_entries.removeIf([&](const Entry &e) { return SourceAddress::key(e.source.api) == k; });
            ++m_repeat;
            return;
        }
        Source updated = m_entries[i].source;
        updated.code = *code;
        setResult(i, updated, VideoSourceState::success);
    }

    // A row tap: usable entries switch between chosen and not chosen.
    bool toggle(int index)
    {
        if (index < 0 || index >= m_entries.size())
            return false;
        auto &e = m_entries[index];
        if (e.state == VideoSourceState::success)
            e.state = VideoSourceState::add;
        else if (e.state == VideoSourceState::add)
            e.state = VideoSourceState::success;
        else
            return false;
        return true;
    }

    // Select all, or clear when everything usable is chosen.
    void changeAllState()
    {
        const bool allSelected = addCount() == m_success;
        for (auto &e : m_entries)
            if (e.state == VideoSourceState::add || e.state == VideoSourceState::success)
                e.state = allSelected ? VideoSourceState::success : VideoSourceState::add;
    }

    // Which chosen entries are new and which replace an installed source
    // (matched by the address rule, so each is either added or replaced).
    Install plan(const QStringList &installedApis, bool isLock, bool noHistory) const
    {
        QHash<QString, QString> installed;
        for (const auto &api : installedApis)
            if (!installed.contains(SourceAddress::key(api)))
                installed.insert(SourceAddress::key(api), api);
        Install out;
        QSet<QString> planned;
        for (const auto &e : m_entries) {
            if (e.state != VideoSourceState::add)
                continue;
            Source s = e.source;
            s.isLock = isLock;
            s.noHistory = noHistory;
            const QString k = SourceAddress::key(s.api);
            if (auto it = installed.constFind(k); it != installed.constEnd()) {
                s.api = *it;
                out.replaced.append(s);
            } else if (!planned.contains(k)) {
                planned.insert(k);
                out.added.append(s);
            } else {
                // a second script entry of one address replaces the first one planned
                for (auto &a : out.added)
                    if (SourceAddress::key(a.api) == k)
                        a = s;
            }
        }
        return out;
    }

private:
    int checkingIndex(const QString &api) const
    {
        const QString k = SourceAddress::key(api);
        for (int i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].state == VideoSourceState::checking && SourceAddress::key(m_entries[i].source.api) == k)
                return i;
        return -1;
    }
    void setResult(int i, const Source &s, State state)
    {
        if (state == VideoSourceState::success)
            ++m_success;
        else if (state == VideoSourceState::error)
            ++m_error;
        m_entries[i] = Entry{s, state};
    }

    QList<Entry> m_entries;
    int m_success = 0;
    int m_error = 0;
    int m_repeat = 0;
    quint64 m_generation = 0;
};
