#pragma once
#include <QString>

// The overlay's arithmetic; positions and durations in seconds.
namespace PlayerControllMath {
// Two seconds per pixel from where the drag began, kept inside the media.
int dragSeekTarget(double startPosition, double startX, double x, double duration);
// 3 to 8 times, one step per 30 pixels upwards, in tenths.
double longPressSpeed(double startY, double y);
// One tick of a held arrow key: 3 s back or forward.
int keySeekStep(int target, bool forward, double duration);
double brightnessStep(double startValue, double startY, double y);
// The engine volume runs 0 to 100: 300 pixels cover the whole range.
double volumeStep(double startValue, double startY, double y);
double changeSpeed(double rate, bool up);
// The progress bar's value, or -1 when the bar is not drawn.
int progressValue(double seekTarget, double position, double duration);
int skipTarget(double position, int seconds, bool forward);
// Fit cycle of the settings sheet: contain, cover, fill.
int nextFit(int fit);
QString fitName(int fit);
} // namespace PlayerControllMath
