#pragma once

#include <QIcon>

namespace zentrova::gui {

// The window's icon: a page with a list on it, painted at the usual icon sizes.
QIcon WindowIcon();

}  // namespace zentrova::gui
