// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// A handler of the window that runs short of memory or threads ends there: the program
// goes on, the book stays as it was and the window says so.
#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "tests/support/addresslimit.h"
#include "windowtest.h"

using namespace Qt::Literals::StringLiterals;

namespace redadar::test {
namespace {

const QString kShortage = u"メモリが足りません"_s;

// A control of the window whose handler for one kind of event takes a block of memory
// and a thread, as any handler might, and counts how often it began and finished.
class ShortHanded : public QWidget {
public:
    ShortHanded(QEvent::Type on, QWidget* parent) : QWidget(parent), on_(on)
    {
        setGeometry(0, 0, 40, 20);
        show();
        raise();
    }

    int began = 0;
    int finished = 0;
    // Where threads are refused, std::thread throws what this throws.
    bool refuseThreads = false;
    std::function<void()> instead;  // thrown in place of the work, when set

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == on_) {
            ++began;
            if (instead)
                instead();
            block_.reset(new char[kBlock]);
            if (refuseThreads)
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            std::thread([] {}).join();
            ++finished;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }

private:
    static constexpr std::size_t kBlock = std::size_t(64) << 20;
    QEvent::Type on_;
    std::unique_ptr<char[]> block_;
};

enum class Short { OfMemory, OfThreads };

struct Case {
    const char* name;
    QEvent::Type on;
    Short what;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class EventShortage : public WindowTest, public ::testing::WithParamInterface<Case> {
protected:
    // Sends the event the case names as the user or the window system would.
    void trigger(ShortHanded* probe)
    {
        if (GetParam().on == QEvent::MouseButtonPress)
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                              probe->mapTo(form.get(), probe->rect().center()));
        else
            probe->repaint();
    }
};

TEST_P(EventShortage, EndsTheHandlerKeepsTheBookAndIsSaidInTheWindow)
{
    const Case& c = GetParam();
    if (c.what == Short::OfMemory && sanitizedBuild())
        GTEST_SKIP() << "a sanitizer's shadow memory cannot run under an address-space limit";
    // The toolkit's own frames have no cleanup for an exception: the copy of the press it
    // hands on is left behind, a few hundred bytes, which the leak checker would report.
    if (c.on == QEvent::MouseButtonPress && sanitizedBuild())
        GTEST_SKIP() << "the toolkit leaves a press it copied unfreed";
    openBook(fixturePath("example.fln"));
    auto* notes = child<QPlainTextEdit>("Text1");
    notes->setPlainText(u"メモ"_s);
    const docstore before = store;
    const QString path = form->commonDialog().FileName;
    ASSERT_NE(fieldText("Text3"), kShortage);

    auto* probe = new ShortHanded(c.on, form->centralWidget());
    QCoreApplication::processEvents();  // its first paint
    const int began = probe->began;
    const int finished = probe->finished;
    {
        std::optional<AddressLimit> limit;
        if (c.what == Short::OfMemory)
            limit.emplace(rlim_t(1) << 20);  // far less than the handler's 64 MB
        probe->refuseThreads = c.what == Short::OfThreads;
        trigger(probe);
        probe->refuseThreads = false;
    }
    EXPECT_EQ(probe->began, began + 1);
    EXPECT_EQ(probe->finished, finished);

    EXPECT_TRUE(std::u16string_view(store.doctext) == std::u16string_view(before.doctext));
    EXPECT_EQ(store.doclen, before.doclen);
    EXPECT_EQ(store.htitle, before.htitle);
    EXPECT_EQ(store.hwrote, before.hwrote);
    EXPECT_EQ(store.hversion, before.hversion);
    EXPECT_EQ(store.pageno, before.pageno);
    EXPECT_EQ(store.pagelen, before.pagelen);
    EXPECT_EQ(store.docdir, before.docdir);
    EXPECT_EQ(form->commonDialog().FileName, path);
    EXPECT_EQ(notes->toPlainText(), u"メモ"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fieldText("Text3") == kShortage; }))
        << fieldText("Text3").toStdString();

    // With room again the same handler does its work, the window with it.
    trigger(probe);
    EXPECT_EQ(probe->finished, finished + 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(store.htitle, before.htitle);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, EventShortage,
    ::testing::Values(Case{"PressShortOfMemory", QEvent::MouseButtonPress, Short::OfMemory},
                      Case{"PressShortOfThreads", QEvent::MouseButtonPress, Short::OfThreads},
                      Case{"PaintShortOfMemory", QEvent::Paint, Short::OfMemory},
                      Case{"PaintShortOfThreads", QEvent::Paint, Short::OfThreads}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

using EventFault = WindowTest;

// Only a shortage ends a handler quietly; any other error is a fault and goes on, to end
// the program as it did.
TEST_F(EventFault, AnyOtherErrorIsNotTakenForAShortage)
{
    const QString status = fieldText("Text3");
    const auto mine = static_cast<QEvent::Type>(QEvent::registerEventType());
    auto* probe = new ShortHanded(mine, form->centralWidget());
    const std::function<void()> faults[] = {
        [] { throw std::system_error(std::make_error_code(std::errc::permission_denied)); },
        [] { throw std::logic_error("fault"); },
    };
    for (const auto& fault : faults) {
        probe->instead = fault;
        QEvent event(mine);
        EXPECT_ANY_THROW(QCoreApplication::instance()->notify(probe, &event));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(probe->finished, 0);
    EXPECT_EQ(fieldText("Text3"), status);
}

}  // namespace
}  // namespace redadar::test
