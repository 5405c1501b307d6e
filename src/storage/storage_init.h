#pragma once
class QQmlEngine;

// Start-up of the storage folder: the error log behind the print hook, the
// settings behind the base library's settings seam, the settings controller
// for QML, and (given the engine) the image disk cache of network images.
void installStorage(QQmlEngine *engine = nullptr);
