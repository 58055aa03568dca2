#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "common/CoverGeometry.h"
#include "editor/UserTabs.h"

// The cover pages pagCover: the three cover panels on their tab sheets, the spine lines
// of the back panel and the on-screen zoom. The main window builds the widgets and hands
// them over once with attach(); everyone else reads them here.
class CoverView : public QObject
{
    Q_OBJECT
public:
    // Stored cover kinds of an element (0 front, 1 inside, 3 back; 2 is unused).
    static constexpr int FrontKind = 0;
    static constexpr int InsideKind = 1;
    static constexpr int BackKind = 3;
    // The CD label's panel: never stored (its elements keep their own Cover field).
    static constexpr int DiscKind = 4;
    static constexpr int NoKind = -1;

    explicit CoverView(QObject *parent = nullptr);

    void attach(UserTabs *pagCover, QWidget *front, QWidget *inside, QWidget *back,
                QWidget *lineLeft, QWidget *lineRight);

    UserTabs *pagCover() const { return m_tabs; }
    QWidget *pnlFrontCover() const { return m_front; }
    QWidget *pnlInsideCover() const { return m_inside; }
    QWidget *pnlBackCover() const { return m_back; }
    // The CD label's panel, the fourth tab (nullptr until attached).
    void attachDiscLabel(QWidget *panel) { m_disc = panel; }
    QWidget *pnlDiscLabel() const { return m_disc; }
    bool isDiscPanel(const QWidget *panel) const { return panel && panel == m_disc; }
    QWidget *LineLeft() const { return m_lineLeft; }
    QWidget *LineRight() const { return m_lineRight; }

    // The cover panel of the cover tab shown (the front one before attach()).
    QWidget *ActiveCoverPanel() const;
    // The cover kind of a panel (DiscKind for the label's, NoKind for any other widget),
    // and the panel of a kind (nullptr for an unknown kind).
    int CoverKindOfPanel(const QWidget *panel) const;
    QWidget *PanelOfCoverKind(int kind) const;

    float CoverZoom() const { return m_zoom; }
    // Ignores a zero, negative or non-finite zoom. Emits zoomChanged for a new value.
    void setCoverZoom(float zoom);

    // The view's own magnification (1 shows the covers at the stored zoom), clamped to
    // its range; never part of the cover set. Emits viewZoomChanged for a new value.
    double viewZoom() const { return m_viewZoom; }
    void setViewZoom(double zoom);
    // The scale between true size and the panels' pixels.
    float placementZoom() const;

signals:
    void viewZoomChanged(double zoom);
    // The user changed the cover tab (never for a change made in code).
    void coverTabChangedByUser(int index);
    void zoomChanged(float zoom);

private:
    QPointer<UserTabs> m_tabs;
    QPointer<QWidget> m_front, m_inside, m_back, m_disc, m_lineLeft, m_lineRight;
    float m_zoom = DefaultCoverZoom;
    double m_viewZoom = 1.0;
};
