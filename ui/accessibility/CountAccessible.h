// The generation count as assistive technology meets it: a text on the board that says what it
// counts, "Поколение: 12". The count key tells it through the announcer.
#pragma once

#include <QAccessibleWidget>

class CountAccessible : public QAccessibleWidget {
  public:
    // The factory to install: it makes one for the label that the board names as its count.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    explicit CountAccessible(QWidget* count);

    QString text(QAccessible::Text type) const override;
    // The label itself is never shown: the client area paints the count in its box. It is on the
    // screen, there, whenever the board is.
    QAccessible::State state() const override;
    QRect rect() const override;
};
