#pragma once
#include <QString>

namespace MediaEngine {
// Loads and initialises the media engine once per run; the error text on failure.
bool ensureInitialized(QString *error);
} // namespace MediaEngine
