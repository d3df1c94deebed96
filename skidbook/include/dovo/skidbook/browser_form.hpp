#pragma once
// frmPalletBrowse: the pallet browser form of skidbook. The export loads it hidden; its load handler draws and saves
// one JPEG picture per entry of the pallet list next to the export file. Shown, it pages through the list and writes
// pallet.csv. The only Widgets in skidbook.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "dovo/skidbook/browse.hpp"
#include "dovo/skidbook/pictures.hpp"

class QLabel;
class QPushButton;

namespace dovo::skidbook {

class frmPalletBrowse : public QWidget {
    Q_OBJECT

public:
    explicit frmPalletBrowse(Exporter& exporter, QWidget* parent = nullptr);

    // The load handler: picture size from the exchange file into JpegUnits, JpegWidth and JpegHeight, then
    // DrawPallet for every entry.
    void Form_Load();

    // Builds, draws and saves the picture of entry CurrentIndex.
    void DrawPallet();
    // Saves the bitmap as a JPEG file.
    void SaveJPEG(const std::string& sFile);
    // Shows entry iPallet (1-based) in the labels.
    void ShowPallet(int16_t iPallet);

    int16_t CurrentIndex = 0;
    std::string ExportFolder;
    // The picture file of each entry (PictureNames), set by the load handler.
    std::vector<std::string> PictureFiles;

    // The bitmap that is drawn and saved.
    PictureBitmap LeadExport;

public slots:
    // The buttons' click handlers.
    void cmdNext_Click();
    void cmdPrev_Click();
    // Writes pallet.csv into the program folder, asking before it replaces one.
    void CmdPallets_Click();
    void cmdClose_Click();

private:
    Exporter& exporter_;

    // Controls, named as the handlers use them; each carries its name as its object name, which is how tests and
    // tools find one (findChild<QLabel*>("lblXofY")).
    QWidget* picPallet = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* CmdPallets = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* panUnits = nullptr;
    QLabel* panName = nullptr;
    QLabel* panProduct = nullptr;
    QLabel* panLength = nullptr;
    QLabel* panWidth = nullptr;
    QLabel* panHeight = nullptr;
    QLabel* panWeight = nullptr;
    QLabel* lblUnits = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblLength = nullptr;
    QLabel* lblWidth = nullptr;
    QLabel* lblHeight = nullptr;
    QLabel* lblWeight = nullptr;
    QLabel* panSolid = nullptr;
    QLabel* lblXofY = nullptr;
};

// The pallet.csv text (Windows-1252 bytes, CR LF lines) of the pallet list: a header and one row per entry, every
// field quoted, a quote inside a field doubled.
std::string PalletCsv();

// Keeps the loaded form until the program ends (it must go before the application object does).
class BrowserForms {
public:
    BrowserForms();
    ~BrowserForms();
    // LoadBrowserForm: loads the form hidden, which runs its load handler.
    void Load(Exporter& exporter);
    frmPalletBrowse* Form() const { return form_.get(); }

private:
    std::unique_ptr<frmPalletBrowse> form_;
};

}  // namespace dovo::skidbook
