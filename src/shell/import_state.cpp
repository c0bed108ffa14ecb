/*
 * Counts the Guards alive on an ImportState and emits changed() as each one begins and ends.
 */
#include "shell/import_state.h"

namespace tav {

ImportState::ImportState(QObject* parent) : QObject(parent) {}

ImportState::Guard::Guard(ImportState& state) : state_(state) {
    ++state_.importing_;
    emit state_.changed();
}

ImportState::Guard::~Guard() {
    --state_.importing_;
    emit state_.changed();
}

} // namespace tav
