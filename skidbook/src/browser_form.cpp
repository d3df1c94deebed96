#include "dovo/skidbook/browser_form.hpp"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "dovo/exportkit/environment.hpp"
#include "dovo/gk/gk.hpp"
#include "dovo/pallet/module_state.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/ui/qt_bridge.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"

namespace dovo::skidbook {

namespace {

namespace pal = dovo::pallet;

constexpr uint32_t kWhite = 0xFFFFFF;

// The mouse pointer: hourglass or default. Only one hourglass is ever pushed.
void SetHourglass(bool busy) {
    static bool shown = false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr || busy == shown) {
        return;
    }
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
    shown = busy;
}

QLabel* GreyLabel(const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setAutoFillBackground(true);
    label->setStyleSheet("background-color: #c0c0c0;");
    return label;
}

QLabel* ValueLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAutoFillBackground(true);
    label->setStyleSheet("background-color: white; color: blue;");
    label->setMinimumWidth(160);
    return label;
}

std::string CsvField(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += (i ? "," : "") + CsvField(fields[i]);
    }
    return line + "\r\n";
}

}  // namespace

frmPalletBrowse::frmPalletBrowse(Exporter& exporter, QWidget* parent) : QWidget(parent), exporter_(exporter) {
    setWindowTitle("Pallet base Style Browser");
    picPallet = new QWidget(this);
    picPallet->setMinimumSize(300, 300);
    picPallet->setAutoFillBackground(true);

    panUnits = GreyLabel("Units", this);
    panName = GreyLabel("Name", this);
    panProduct = GreyLabel("Product Name", this);
    panLength = GreyLabel("Length ", this);
    panWidth = GreyLabel("Width", this);
    panHeight = GreyLabel("Height", this);
    panWeight = GreyLabel("Weight", this);
    lblUnits = ValueLabel(this);
    lblName = ValueLabel(this);
    lblProductName = ValueLabel(this);
    lblLength = ValueLabel(this);
    lblWidth = ValueLabel(this);
    lblHeight = ValueLabel(this);
    lblWeight = ValueLabel(this);
    panSolid = new QLabel("Non Solid Deck", this);
    lblXofY = new QLabel("1 of 100", this);
    cmdPrev = new QPushButton("<", this);
    cmdNext = new QPushButton(">", this);
    CmdPallets = new QPushButton("Export all Pallets", this);
    cmdClose = new QPushButton("Close", this);

    auto* fields = new QGridLayout;
    const std::pair<QLabel*, QLabel*> rows[] = {
        {panUnits, lblUnits}, {panName, lblName},     {panProduct, lblProductName}, {panLength, lblLength},
        {panWidth, lblWidth}, {panHeight, lblHeight}, {panWeight, lblWeight}};
    int row = 0;
    for (const auto& [caption, value] : rows) {
        fields->addWidget(caption, row, 0);
        fields->addWidget(value, row, 1);
        ++row;
    }
    fields->addWidget(panSolid, row, 0, 1, 2);
    auto* paging = new QHBoxLayout;
    paging->addWidget(cmdPrev);
    paging->addWidget(lblXofY);
    paging->addWidget(cmdNext);
    auto* side = new QVBoxLayout;
    side->addLayout(fields);
    side->addLayout(paging);
    side->addWidget(CmdPallets);
    side->addWidget(cmdClose);
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picPallet, 1);
    layout->addLayout(side);

    const std::pair<QWidget*, const char*> named[] = {
        {picPallet, "picPallet"},   {cmdNext, "cmdNext"},       {cmdPrev, "cmdPrev"},
        {CmdPallets, "CmdPallets"}, {cmdClose, "cmdClose"},     {panUnits, "panUnits"},
        {panName, "panName"},       {panProduct, "panProduct"}, {panLength, "panLength"},
        {panWidth, "panWidth"},     {panHeight, "panHeight"},   {panWeight, "panWeight"},
        {lblUnits, "lblUnits"},     {lblName, "lblName"},       {lblProductName, "lblProductName"},
        {lblLength, "lblLength"},   {lblWidth, "lblWidth"},     {lblHeight, "lblHeight"},
        {lblWeight, "lblWeight"},   {panSolid, "panSolid"},     {lblXofY, "lblXofY"}};
    for (const auto& [control, name] : named) {
        control->setObjectName(name);
    }

    connect(cmdNext, &QPushButton::clicked, this, &frmPalletBrowse::cmdNext_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &frmPalletBrowse::cmdPrev_Click);
    connect(CmdPallets, &QPushButton::clicked, this, &frmPalletBrowse::CmdPallets_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmPalletBrowse::cmdClose_Click);
}

void frmPalletBrowse::Form_Load() {
    std::string file;
    dovo::exportkit::SplitPath(exporter_.kit.ExportFile, ExportFolder, file);
    const PictureSize size = ReadPictureSize(exporter_.ExchangeFile);
    exporter_.JpegUnits = size.units;
    exporter_.JpegWidth = size.width;
    exporter_.JpegHeight = size.height;
    PictureFiles = PictureNames(dovo::win::FileNamePart(exporter_.kit.ExportFile));
    for (int16_t i = 0; i < pal::Module().PalletCount; ++i) {
        CurrentIndex = i;
        DrawPallet();
    }
}

void frmPalletBrowse::DrawPallet() {
    auto& module = pal::Module();
    SetHourglass(true);
    picPallet->update();  // cleared; nothing is drawn into it
    if (CurrentIndex < 0) {
        CurrentIndex = 0;
    }
    if (CurrentIndex > module.PalletCount) {
        CurrentIndex = module.PalletCount;
    }
    const int32_t outer = BuildPalletOuter(CurrentIndex);

    const int32_t context = dovo::gk::GkLoadNewContext(module.KernelLoad);
    module.LastKernelResult = static_cast<int16_t>(dovo::gk::GkSetShort(context, dovo::gk::prop::kRenderMode, 1));
    module.LastKernelResult = static_cast<int16_t>(dovo::gk::GkSetShort(context, dovo::gk::prop::kErase, 0));
    SetViewRect(context, 0, 0, exporter_.JpegWidth, exporter_.JpegHeight);
    module.LastKernelResult = static_cast<int16_t>(dovo::gk::GkContextSetFocusOuter(context, outer));
    module.LastKernelResult = static_cast<int16_t>(dovo::gk::GkContextSetCoordOuter(context, outer));

    const int bits = PictureBits();
    LeadExport.Create(exporter_.JpegWidth, exporter_.JpegHeight, bits);
    LeadExport.Fill(kWhite);
    module.LastKernelResult = static_cast<int16_t>(LeadExport.DrawLoad(module.KernelLoad, context));

    if (PictureFiles.size() != static_cast<std::size_t>(std::max<int>(0, module.PalletCount))) {
        PictureFiles = PictureNames(dovo::win::FileNamePart(exporter_.kit.ExportFile));
    }
    SaveJPEG(ExportFolder + PictureFiles.at(static_cast<std::size_t>(CurrentIndex)));

    module.LastKernelResult = static_cast<int16_t>(dovo::gk::GkLoadDeleteContext(context));
    SetHourglass(false);
}

void frmPalletBrowse::SaveJPEG(const std::string& sFile) { LeadExport.SaveJpeg(sFile, PictureBits()); }

void frmPalletBrowse::ShowPallet(int16_t iPallet) {
    const auto& module = pal::Module();
    const auto& entry = module.PalletList.at(static_cast<std::size_t>(iPallet - 1));
    const bool metric = entry.Units == "M";
    lblUnits->setText(metric ? "mm/kg" : "in/lb");
    const QString length_suffix = metric ? " (mm)" : " (in)";
    const QString weight_suffix = metric ? " (kg)" : " (lb)";
    lblName->setText(QString::fromStdString(dovo::exportkit::FileNameToUtf8(entry.Name)));
    lblProductName->setText(dovo::ui::FromCp1252(entry.Description));
    panLength->setText("Length" + length_suffix);
    lblLength->setText(QString::fromStdString(FourDecimals(entry.Length)));
    panWidth->setText("Width" + length_suffix);
    lblWidth->setText(QString::fromStdString(FourDecimals(entry.Width)));
    panHeight->setText("Height" + length_suffix);
    lblHeight->setText(QString::fromStdString(FourDecimals(entry.Height)));
    panWeight->setText("Weight" + weight_suffix);
    lblWeight->setText(QString::fromStdString(FourDecimals(entry.Weight)));
    panSolid->setText(entry.SolidDeck == 1 ? "Solid Deck" : "Non Solid Deck");
    lblXofY->setText(QString::number(iPallet) + " of " + QString::number(module.PalletCount));
    CurrentIndex = iPallet;
}

void frmPalletBrowse::cmdNext_Click() {
    if (CurrentIndex < pal::Module().PalletCount) {
        ShowPallet(static_cast<int16_t>(CurrentIndex + 1));
        cmdPrev->setEnabled(true);
    }
    cmdNext->setEnabled(CurrentIndex != pal::Module().PalletCount);
}

void frmPalletBrowse::cmdPrev_Click() {
    if (CurrentIndex > 1) {
        ShowPallet(static_cast<int16_t>(CurrentIndex - 1));
        cmdNext->setEnabled(true);
    }
    cmdPrev->setEnabled(CurrentIndex != 1);
}

std::string PalletCsv() {
    const auto& module = pal::Module();
    std::string csv =
        CsvLine({"Units", ".pa4 Name", "Product Name", "Length", "Width", "Height", "Weight", "Solid Deck"});
    for (int i = 0; i < module.PalletCount; ++i) {
        const auto& e = module.PalletList.at(static_cast<std::size_t>(i));
        csv += CsvLine({e.Units == "M" ? "0" : "1", dovo::exportkit::FileNameToText(e.Name), e.Description,
                        FourDecimals(e.Length), FourDecimals(e.Width), FourDecimals(e.Height), FourDecimals(e.Weight),
                        std::to_string(e.SolidDeck)});
    }
    return csv;
}

void frmPalletBrowse::CmdPallets_Click() {
    SetHourglass(true);
    const std::string path = dovo::win::StripBackslash(dovo::win::ProgramFolder()) + "/" + "pallet.csv";
    if (dovo::win::FileExists(path)) {
        SetHourglass(false);
        const auto answer =
            dovo::ui::ShowMessage("The file Pallet.csv already exists.\r\ndo you want to overwite?", "Pallet Browser",
                                  dovo::ui::MsgButtons::YesNo, dovo::ui::MsgIcon::Question);
        if (answer == dovo::ui::MsgAnswer::No) {
            return;
        }
        SetHourglass(true);
    }
    // The new file replaces the old one in one step, so the old file stays whole until the new one is complete.
    const std::string target = dovo::win::ResolvePath(path) ? dovo::win::ResolvePath(path)->string() : path;
    const bool written = dovo::win::WriteFileAtomic(target, PalletCsv());
    SetHourglass(false);
    if (!written) {
        dovo::win::ThrowWriteError(dovo::win::LastWriteError(), path);
    }
    dovo::ui::ShowMessage("pallet.csv successfully written.", "Pallet Base Browser", dovo::ui::MsgButtons::Ok,
                          dovo::ui::MsgIcon::Information);
}

void frmPalletBrowse::cmdClose_Click() { close(); }

BrowserForms::BrowserForms() = default;
BrowserForms::~BrowserForms() = default;

void BrowserForms::Load(Exporter& exporter) {
    form_ = std::make_unique<frmPalletBrowse>(exporter);
    form_->Form_Load();
}

}  // namespace dovo::skidbook
