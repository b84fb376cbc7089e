#pragma once
// Acts on the modal window a call is about to open, as a user would once
// it is up, then lets the call return.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace zelsap::test {

inline void duringModal(std::function<void(QWidget&)> action)
{
    QTimer::singleShot(0, [action = std::move(action)] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr) << "kein modales Fenster offen";
        action(*window);
        // A window the action left open would keep the test waiting for ever.
        if (QApplication::activeModalWidget() == window && window->isVisible()) {
            ADD_FAILURE() << "Fenster blieb offen: " << window->objectName().toStdString();
            window->close();
        }
    });
}

} // namespace zelsap::test
