/*
 * Gives the volume picture keyboard control and an accessible slider role. Keys and assistive
 * tools do not change the value here: they emit valueRequested or stepRequested, and the value
 * moves only when setValue is called. setValue then notifies accessibility clients, which read it
 * back through VolumeSliderAccessible. The first slider built installs the factory that makes
 * those interfaces. Focus changes repaint the slider and the siblings that hand their focus to it.
 */
#include "widgets/volumeslider.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <algorithm>

namespace {

// A label holding a picture reads as a graphic with no value: this one reads
// as the slider it is, with its volume.
class VolumeSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit VolumeSliderAccessible(VolumeSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The static_cast shifts the pointer to the second base class; returning this directly as
        // void * would give callers the wrong address.
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) {
            return QString::number(slider()->value());
        }
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant &value) override
    {
        emit slider()->valueRequested(std::clamp(value.toInt(), 0, VolumeSlider::Maximum));
    }
    QVariant maximumValue() const override { return VolumeSlider::Maximum; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    VolumeSlider *slider() const { return static_cast<VolumeSlider *>(widget()); }
};

QAccessibleInterface *volumeSliderAccessible(const QString &className, QObject *object)
{
    // Null for other classes lets Qt go on to its other factories. The name is checked first
    // because the static_cast verifies nothing itself.
    if (className == QLatin1String("VolumeSlider") && object && object->isWidgetType()) {
        return new VolumeSliderAccessible(static_cast<VolumeSlider *>(object));
    }
    return nullptr;
}

} // namespace

VolumeSlider::VolumeSlider(QWidget *parent) : ClickableImage(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(volumeSliderAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Reached by Tab; a click sets the volume without taking the focus from
    // the control the keys went to before.
    setFocusPolicy(Qt::TabFocus);
}

void VolumeSlider::setValue(int value)
{
    value = std::clamp(value, 0, Maximum);
    if (value == m_value) {
        return;
    }
    // Stored before the event goes out, so a client that reads back at once gets the new value.
    m_value = value;
    QAccessibleValueChangeEvent changed(this, m_value);
    QAccessible::updateAccessibility(&changed);
}

void VolumeSlider::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        emit stepRequested(-KeyStep);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        emit stepRequested(KeyStep);
        break;
    case Qt::Key_Home:
        emit valueRequested(0);
        break;
    case Qt::Key_End:
        emit valueRequested(Maximum);
        break;
    default:
        // Returning here skips accept(), so a key not handled above is left to the base class and
        // can travel on to the parent.
        ClickableImage::keyPressEvent(event);
        return;
    }
    event->accept();
}

void VolumeSlider::focusInEvent(QFocusEvent *event)
{
    ClickableImage::focusInEvent(event);
    updateFocusFrame();
}

void VolumeSlider::focusOutEvent(QFocusEvent *event)
{
    ClickableImage::focusOutEvent(event);
    updateFocusFrame();
}

void VolumeSlider::updateFocusFrame()
{
    update();
    if (parentWidget()) {
        for (QWidget *sibling :
             parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Such a sibling counts as focused while this slider is, but gets no focus event
            // itself, so its frame would stay stale without this.
            if (sibling->focusProxy() == this) {
                sibling->update();
            }
        }
    }
}
