import QtQuick
import QtQuick.Shapes

// A ring of radius 5 and stroke 2: a sweep of colours over a light grey track.
Shape {
    width: 14; height: 14
    layer.enabled: true
    layer.samples: 4
    ShapePath {
        strokeColor: Qt.rgba(238 / 255, 238 / 255, 238 / 255, 1)
        strokeWidth: 2
        fillColor: "transparent"
        PathAngleArc { centerX: 7; centerY: 7; radiusX: 5; radiusY: 5; startAngle: 0; sweepAngle: 360 }
    }
    ShapePath {
        strokeWidth: 2
        fillColor: "transparent"
        strokeColor: "transparent"
        fillRule: ShapePath.OddEvenFill
        fillGradient: ConicalGradient {
            centerX: 7; centerY: 7
            GradientStop { position: 0.0; color: "red" }
            GradientStop { position: 0.2; color: "#FFC107" }
            GradientStop { position: 0.4; color: "green" }
            GradientStop { position: 0.6; color: "blue" }
            GradientStop { position: 0.8; color: "purple" }
            GradientStop { position: 1.0; color: "pink" }
        }
        PathAngleArc { centerX: 7; centerY: 7; radiusX: 6; radiusY: 6; startAngle: 0; sweepAngle: 360 }
        PathAngleArc { centerX: 7; centerY: 7; radiusX: 4; radiusY: 4; startAngle: 0; sweepAngle: 360 }
    }
}
