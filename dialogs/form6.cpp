// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "dialogs/form6.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/channelslider.h"
#include "dialogs/shapewidget.h"
#include "dialogs/twips.h"
#include "document/docstore.h"
#include "document/qtext.h"

namespace redadar::dialogs {

namespace {

// One row per colour channel, holding what differs between the three label and slider pairs.
// Positions are in twips, and designColor is packed with red in the lowest byte.
struct Channel {
    const char* label;
    const char* caption;
    const char* face;  // Label1 has the vertical-writing variant of the face
    std::int32_t designColor;
    int labelTop;
    const char* slider;
    int sliderTop;
    const char* sliderName;  // for assistive tools
};

// The design colours are one channel at full strength: 65280 is 255 * 256, pure green. Row 0
// belongs to channel 1, since the dialog counts channels from 1.
constexpr std::array<Channel, 3> kChannels{{
    {"Label1", "R", "@HG正楷書体-PRO", 255, 0, "HScroll1", 105, "赤"},
    {"Label2", "G", "HG正楷書体-PRO", 65280, 525, "HScroll2", 630, "緑"},
    {"Label3", "B", "HG正楷書体-PRO", 16711680, 1050, "HScroll3", 1155, "青"},
}};

// Works on a copy of the label's palette, so the other colour roles stay as they are.
void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace

// Entry 0 takes no part. The largest result, three times 255, is 16777215 and fits the signed 32
// bits.
std::int32_t Form6::packed(const std::array<std::uint8_t, 4>& mixrgb)
{
    return mixrgb[1] + 256 * mixrgb[2] + 65536 * mixrgb[3];
}

// Undoes packed(): 33023 gives red 255, green 128 and blue 0. Bits above the lowest 24 are
// ignored.
QColor Form6::colorOf(std::int32_t packed)
{
    return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

Form6::Form6(std::array<std::uint8_t, 4>& mixrgb, QWidget* parent)
    : Dialog(parent, QSize(238, 125), Border::ToolWindow)
    , mixrgb_(mixrgb)
{
    setWindowTitle(QStringLiteral("Origenal Color"));

    for (int k = 1; k <= 3; ++k) {
        const Channel& channel = kChannels[k - 1];
        auto* label = new QLabel(QString::fromLatin1(channel.caption), this);
        label->setObjectName(QString::fromLatin1(channel.label));
        label->setGeometry(twipsRect(105, channel.labelTop, 435, 540));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont face(QString::fromUtf8(channel.face));
        face.setPointSizeF(26.25);
        face.setWeight(QFont::Normal);
        label->setFont(face);
        setTextColor(label, colorOf(channel.designColor));
        labels_[k] = label;

        auto* slider = new ChannelSlider(this);
        slider->setObjectName(QString::fromLatin1(channel.slider));
        slider->setAccessibleName(QString::fromUtf8(channel.sliderName));
        slider->setGeometry(twipsRect(630, channel.sliderTop, 2115, 330));
        // Range and value are set before the signals are connected: sliderUpdate uses Shape1 and
        // Text1, which are created only after this loop, and it writes to the caller's mixrgb_.
        slider->setRange(0, 255);
        slider->setSingleStep(1);
        slider->setPageStep(1);
        slider->setValue(0);
        slider->setFocusPolicy(Qt::StrongFocus);
        // valueChanged covers keys, arrows, track clicks and (with tracking) the drag;
        // sliderMoved is every move of a dragged thumb. Both run the same update.
        connect(slider, &QScrollBar::valueChanged, this, [this, k](int v) { sliderUpdate(k, v); });
        connect(slider, &QScrollBar::sliderMoved, this, [this, k](int v) { sliderUpdate(k, v); });
        sliders_[k] = slider;
    }

    Shape1 = new ShapeWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAccessibleName(QStringLiteral("色見本"));
    Shape1->setGeometry(twipsRect(2940, 105, 540, 1170));
    Shape1->setFill(QColor(Qt::white));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("値"));
    Text1->setGeometry(twipsRect(105, 1575, 2640, 270));

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(2835, 1410, 645, 435));
    Command1->setAutoDefault(false);

    setTabOrder(sliders_[1], sliders_[2]);
    setTabOrder(sliders_[2], sliders_[3]);
    setTabOrder(sliders_[3], Command1);
    setTabOrder(Command1, Text1);
    sliders_[1]->setFocus();
}

void Form6::onLoad()
{
    // The swatch is filled here because a mix of all zeros moves no slider, which would leave it
    // white instead of black.
    Shape1->setFill(colorOf(packed(mixrgb_)));
    // A slider set to the value it has (0 when fresh) signals nothing, so a channel
    // at 0 keeps its label's design colour and leaves the value box as it is.
    for (int k = 1; k <= 3; ++k)
        sliders_[k]->setValue(mixrgb_[k]);
}

// Stores one channel's new value and redraws what depends on it. Running twice with the same value
// gives the same result, as can happen during a drag.
void Form6::sliderUpdate(int channel, int value)
{
    // The label shows its own channel alone: channel 2 at 128 shifts by 8 bits to 32768, which is
    // green 128.
    const std::int32_t shifted = value << (8 * (channel - 1));
    setTextColor(labels_[channel], colorOf(shifted));
    // The slider's range of 0 to 255 makes the narrowing lossless. The store must come before
    // packed(), or swatch and value box would lag one step behind.
    mixrgb_[channel] = static_cast<std::uint8_t>(value);
    const std::int32_t mix = packed(mixrgb_);
    Shape1->setFill(colorOf(mix));
    Text1->setText(QStringLiteral("値=") + toQString(numtext(mix)));
}

}  // namespace redadar::dialogs
