#pragma once
// ImportState: whether an import is reading a file or mapping its colours.
// While one does, events are let through (the readers' message boxes, the
// mapping dialog, the readers' pauses); the library and the main window
// then stay open, no other import starts, and files handed over or dropped
// wait for its end. The main window owns the one ImportState; the imports
// hold it with a Guard around each reading, the library's lifecycle and
// start-up ask it.

#include <QObject>

namespace tav {

class ImportState : public QObject {
    Q_OBJECT
public:
    explicit ImportState(QObject* parent);

    bool IsImporting() const { return importing_ > 0; }

    // Holds the state for its lifetime; guards nest.
    class Guard {
    public:
        explicit Guard(ImportState& state);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        ImportState& state_;
    };

signals:
    // A guard began or ended; after the last one ended IsImporting() is
    // false.
    void changed();

private:
    int importing_ = 0; // guards held
};

} // namespace tav
