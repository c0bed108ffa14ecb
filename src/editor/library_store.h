#pragma once
// Storing a picture in the library while the window's thread goes on with
// its events: the store runs on a thread of the pool through a connection
// of its own (TDM::SecondConnection, opened there too: opening waits while
// another program holds the library), with the busy state and, when it
// lasts, a progress window (RunInBackground). The user's input waits until
// it has ended, so nothing the store reads changes meanwhile.

#include <QString>
#include <functional>

class QWidget;
struct sqlite3;

namespace tav {

// Runs store with the connection on the pool. False when nothing was
// stored (no library open, a library that refuses the write, too little
// memory): the reason then goes to the log and to the designer in
// "保存图形出错!请检查." with the reason on a second line ("提示", OK). name:
// the pattern's name, for the progress window's caption and the log; over:
// the window the progress window stands over.
bool StoreInBackground(const QString& name, const std::function<void(sqlite3*)>& store, QWidget* over);

} // namespace tav
