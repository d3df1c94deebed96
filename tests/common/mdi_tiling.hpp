#pragma once
// Whether a main frame's child windows are tiled over its whole MDI area: side by side (or one above the other) in
// equal shares, the area as large as the frame's client area allows, and no scroll bar.
#include <QMdiArea>
#include <QRect>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dovo/ui/framework/framework.hpp"

namespace dovo::test_support {

inline std::string DescribeRect(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

inline ::testing::AssertionResult TiledOverTheWholeArea(ui::MainFrame& frame, ui::Tile how) {
    QMdiArea& mdi = *frame.MdiArea();
    if (mdi.horizontalScrollBar()->isVisible() || mdi.verticalScrollBar()->isVisible()) {
        return ::testing::AssertionFailure() << "the MDI area shows scroll bars";
    }
    const QRect area = mdi.viewport()->rect();
    if (area.size() != mdi.contentsRect().size()) {
        return ::testing::AssertionFailure()
               << "the area " << DescribeRect(area) << " is not the client area " << DescribeRect(mdi.contentsRect());
    }
    const std::vector<ui::ChildFrame*> children = frame.ChildFrames();
    const int n = int(children.size());
    if (n == 0) {
        return ::testing::AssertionFailure() << "no child windows";
    }
    for (int i = 0; i < n; ++i) {
        const QRect expected =
            how == ui::Tile::Vertical
                ? QRect(QPoint(area.width() * i / n, 0), QPoint(area.width() * (i + 1) / n - 1, area.bottom()))
                : QRect(QPoint(0, area.height() * i / n), QPoint(area.right(), area.height() * (i + 1) / n - 1));
        const QRect actual = children[std::size_t(i)]->geometry();
        if (actual != expected) {
            return ::testing::AssertionFailure()
                   << "child " << i << " lies at " << DescribeRect(actual) << " instead of " << DescribeRect(expected)
                   << " in the area " << DescribeRect(area);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace dovo::test_support
