/*
 * Checks how a stored window placement, given as left, top, right and bottom in 32-bit values, is
 * fitted to a list of screen rectangles. Sizes that overflow shrink to the screen, windows off
 * screen move back inside, and empty or inverted input gives an invalid rectangle. The last test
 * applies a huge placement to a real widget and needs a running GUI application with a primary
 * screen.
 */
#include "platform/os/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <limits>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// right and bottom are exclusive. Stored(100, 50, 500, 350) is 400 × 300 at (100, 50).
os::WindowPlacement Stored(std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom) {
  os::WindowPlacement p;
  p.length = sizeof p;
  p.showCmd = os::kShowNormal;
  p.left = left;
  p.top = top;
  p.right = right;
  p.bottom = bottom;
  return p;
}

TEST(WindowPlacement, StoredPlacementsAreFittedToTheScreens) {
  const QList<QRect> one{QRect(0, 0, 1024, 768)};
  const QList<QRect> two{QRect(0, 0, 1024, 768), QRect(1024, 0, 1280, 1024)};
  struct Case {
    const char* name;
    os::WindowPlacement stored;
    QList<QRect> screens;
    QRect expected;
  };
  // A window that does not fit is moved into the bottom-right corner. For 400 × 300 on 1024 × 768,
  // that is 1024 − 400 = 624 and 768 − 300 = 468.
  const Case cases[] = {
      {"fits: kept", Stored(100, 50, 500, 350), one, QRect(100, 50, 400, 300)},
      {"2^31 wide and high", Stored(0, 0, kMax, kMax), one, QRect(0, 0, 1024, 768)},
      {"whole 32-bit range", Stored(kMin, kMin, kMax, kMax), one, QRect(0, 0, 1024, 768)},
      {"off screen: brought back", Stored(5000, 4000, 5400, 4300), one, QRect(624, 468, 400, 300)},
      {"left of the screen", Stored(-900, 10, -500, 310), one, QRect(0, 10, 400, 300)},
      {"half off the edge", Stored(900, 600, 1300, 900), one, QRect(624, 468, 400, 300)},
      {"on the second screen: stays", Stored(1200, 100, 1600, 500), two,
       QRect(1200, 100, 400, 400)},
      {"mostly on the second screen", Stored(1000, 100, 1400, 500), two,
       QRect(1024, 100, 400, 400)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(os::FitToScreens(c.stored, c.screens), c.expected) << c.name;
  }
  // A default placement, an inverted rectangle and an empty screen list each give an invalid
  // rectangle.
  os::WindowPlacement none;
  EXPECT_FALSE(os::FitToScreens(none, one).isValid());
  EXPECT_FALSE(os::FitToScreens(Stored(500, 500, 100, 100), one).isValid());
  EXPECT_FALSE(os::FitToScreens(Stored(0, 0, 100, 100), {}).isValid());
}

TEST(WindowPlacement, AHugeStoredPlacementGivesAWindowTheScreenHolds) {
  QWidget window;
  os::ApplyPlacement(window, Stored(0, 0, kMax, kMax));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(window.geometry())) << window.width() << "x" << window.height();
}

}  // namespace
