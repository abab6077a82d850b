// A few words told to assistive technology, as the board's child that takes the focus for them: a
// screen reader speaks a change of focus with its object's name, where, for this toolkit, it
// speaks no other event of the board with words of the game's own. As a client area it is heard
// by its name alone, without a role word; it never shows on the screen.
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QString>

class ClientArea;

class MessageAccessible : public QAccessibleInterface {
  public:
    explicit MessageAccessible(ClientArea* area) : area_(area) {}

    // The words it says from now on, and whether they are the latest told.
    void Say(const QString& words) { words_ = words; }
    void SetCurrent(bool current) { current_ = current; }

    bool isValid() const override { return area_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Client; }
    QAccessible::State state() const override;

  private:
    QPointer<ClientArea> area_;
    QString words_;
    bool current_ = false;
};
