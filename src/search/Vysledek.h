#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QTreeView;
class TShape;
class TTreeModel;
namespace widgets {
class TDBEdit;
class TOfficeButton;
} // namespace widgets

// The search result window: every value of the key (Kontrola, "1" to "6")
// in the auxiliary film table as a tree, with the films or cassettes of each
// below it; "Zobrazit" moves the catalogue (K1) to the cassette of the
// chosen row, which its record window then shows. Made once at start,
// centred on the screen when shown.
class TVysledekDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TVysledekDialog(QWidget *parent = nullptr);

    // Moves the catalogue table to the cassette of the selected row; throws
    // with a message when the catalogue no longer holds it.
    void PositionOnFoundFilm();

    QFrame *Panel1;
    QWidget *Panel2;
    QLabel *Label1;
    // Shows the nodes of a model that makes nothing of a row before it is
    // shown: a catalogue's tree holds a node for nearly every film.
    QTreeView *TreeView1;
    TShape *Bevel1;
    widgets::TOfficeButton *OfficeButton1, *OfficeButton2;
    QLabel *Kontrola, *K1;
    // The row display: the selected row's title (its free time for key
    // "5"); empty while no row is selected.
    widgets::TDBEdit *DBEdit1;

public slots:
    void FormShow();
    void FormClose();
    void TreeView1Change();
    void TreeView1DblClick();
    void OfficeButton1Click();
    void OfficeButton2Click();
    void FormKeyDown(int key);

protected:
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TTreeModel *m_nodes;
};
