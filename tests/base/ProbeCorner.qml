import QtQuick

Rectangle { objectName: "probeCorner"; width: 40; height: 30; color: "orange" }
