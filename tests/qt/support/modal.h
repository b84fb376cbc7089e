#pragma once
// Acts on the modal window a call is about to open, as a user would once
// it is up, then lets the call return.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace zelsap::test {

inline void waehrendModal(std::function<void(QWidget&)> aktion)
{
    QTimer::singleShot(0, [aktion = std::move(aktion)] {
        QWidget* fenster = QApplication::activeModalWidget();
        ASSERT_NE(fenster, nullptr) << "kein modales Fenster offen";
        aktion(*fenster);
        // A window the action left open would keep the test waiting for ever.
        if (QApplication::activeModalWidget() == fenster && fenster->isVisible()) {
            ADD_FAILURE() << "Fenster blieb offen: " << fenster->objectName().toStdString();
            fenster->close();
        }
    });
}

} // namespace zelsap::test
