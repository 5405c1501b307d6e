#pragma once
#include <QString>
#include <optional>

// The phone-input page server. The local servers implement it; the app wires it.
class InputServerHost
{
public:
    virtual ~InputServerHost() = default;
    // Starts the page pre-filled with `initialText`; the page address (with its
    // access token) or nothing when it cannot start (it has then shown its toast).
    virtual std::optional<QString> startInputServer(const QString &initialText) = 0;
    virtual void stopInputServer() = 0;

    static void set(InputServerHost *host);
    static InputServerHost *get();
};
