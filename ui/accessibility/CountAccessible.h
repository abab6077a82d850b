// The generation count as assistive technology meets it: a notification that the count key on
// the board raises, for a screen reader speaks a notification each time it shows, where it
// speaks a label's change of name never.
#pragma once

#include <QAccessibleWidget>

class CountAccessible : public QAccessibleWidget {
  public:
    // The factory to install: it makes one for the label that the board names as its count.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    explicit CountAccessible(QWidget* count);

    QString text(QAccessible::Text type) const override;
};
