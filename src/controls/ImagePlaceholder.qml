import QtQuick
import Vorna.Base

// What an image shows while it has nothing to show.
Rectangle {
    color: AppTheme.withAlpha(AppTheme.secondaryContainer.a > 0 ? AppTheme.secondaryContainer : AppTheme.primary, 0.5)
}
