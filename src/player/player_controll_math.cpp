/*
 * Stateless helpers that turn gesture distances, key ticks and speed steps into positions, rates,
 * brightness, volume and fit indices for the player overlay.
 */
#include "player/player_controll_math.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace PlayerControllMath {

int dragSeekTarget(double startPosition, double startX, double x, double duration)
{
    // Example: started at 100 s at x=50 and now at x=60, giving 100 + round(2*10) = 120.
    int t = int(startPosition) + int(std::lround(2 * (x - startX)));
    if (t <= 0)
        t = 0;
    // without a known length there is nothing to keep inside
    const int d = int(duration);
    // Keeps the target at least six seconds short of the end: with d=120, a target of 117 becomes
    // 114. max guards against durations under six seconds.
    if (d > 0 && t >= d - 5)
        t = std::max(0, d - 6);
    return t;
}

double longPressSpeed(double startY, double y)
{
    const double v = std::clamp(3.0 + (startY - y) / 30.0, 3.0, 8.0);
    // Example: 45 px up gives 3 + 1.5 = 4.5, and 200 px up clamps to 8.
    return std::round(v * 10.0) / 10.0;
}

int keySeekStep(int target, bool forward, double duration)
{
    if (!forward) {
        const int t = target - 3;
        // Targets of 1 s or less snap to 0.
        return t <= 1 ? 0 : t;
    }
    const int t = target + 3;
    const int d = int(duration);
    // Near the end the target jumps back to d-5. With d=100, target 96 gives 99 >= 98, so it
    // becomes 95; further ticks keep it at 95.
    if (d > 0 && t >= d - 2)
        return std::max(0, d - 5);
    return t;
}

double brightnessStep(double startValue, double startY, double y)
{
    return std::clamp(startValue + (startY - y) / 150.0, 0.0, 1.0);
}

double volumeStep(double startValue, double startY, double y)
{
    return std::clamp(startValue + (startY - y) / 300.0 * 100.0, 0.0, 100.0);
}

double changeSpeed(double rate, bool up)
{
    const double v = std::clamp(rate + (up ? 0.2 : -0.2), 0.2, 4.0);
    // Rounded to tenths so that repeated 0.2 steps do not drift.
    return std::round(v * 10.0) / 10.0;
}

int progressValue(double seekTarget, double position, double duration)
{
    const int a = seekTarget > 0 ? int(seekTarget) : int(position);
    // A seekTarget of 0 means no seek is pending, so the position is shown instead. The result is
    // -1 when the value is negative or past the truncated duration.
    return (a >= 0 && a <= int(duration)) ? a : -1;
}

int skipTarget(double position, int seconds, bool forward)
{
    return int(position) + (forward ? seconds : -seconds);
}

int nextFit(int fit)
{
    switch (fit) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 0;
    }
}

QString fitName(int fit)
{
    switch (fit) {
    case 2:
        return QCoreApplication::translate("PlayerControllSettingView", "拉伸");
    case 1:
        return QCoreApplication::translate("PlayerControllSettingView", "铺满");
    default:
        return QCoreApplication::translate("PlayerControllSettingView", "默认");
    }
}

} // namespace PlayerControllMath
