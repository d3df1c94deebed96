#pragma once
// dvPA4: the pallet library's one class. It turns an entry of the pallet list (a .pa4 file or one of the pseudo
// entries "", "0", "BALE" and "123") into an outer of the kernel load Module().KernelLoad, and deletes such outers
// again. Operations are declared in the class's slot order (public 0 to 52, private 53 to 70); each group of
// operations lives in its own source file.
//
// Failures go to the caller as dovo::win::SuiteError with the classic numbers (9 index outside the list, 53 file not
// found, 75 file not readable, 62 input past end of file, 5 a name that is not a bare pallet file name, 6 overflow,
// 13 a units column that is not a number).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dovo/pallet/module_state.hpp"

namespace dovo::pallet {

class dvPA4 {
public:
    // ---- public slots 0 to 52 ----
    int32_t CreatePallet();                            // 0
    int32_t CreateTruckBase();                         // 1
    int32_t CreateTruck();                             // 2
    bool IsPA4PalletList(const std::string& sPallet);  // 3
    // sPallet comes back trimmed and upper-cased (a list name, not a path).
    bool SetSlavePallet(std::string& sPallet, const std::vector<double>& SlavePallet, double Overhang);  // 4
    // sPallet: full path of the file; iType: naming code (1 sOuterName, 2 "dvPalletBaseLayer" & n, 3 slave).
    int32_t RegenPalletBin(const std::string& sPallet, int16_t iPallet, uint8_t iType);         // 5
    void ReWritePalletBase(int32_t lPallet, const std::string& sPA4, int16_t kind);             // 6
    void ReWritePalletBin(int32_t lPallet, const std::string& sPA4);                            // 7
    void ReWriteTruck(int32_t lPallet, const std::string& sPA4);                                // 8
    void ReadAllPA4();                                                                          // 9
    int32_t RegenPalletBaseBin(const std::string& sPallet, int16_t iPallet, uint8_t iType);     // 10
    int32_t RegenPalletBaseVTray(const std::string& sPallet, int16_t iPallet, uint8_t iType);   // 11
    int32_t RegenPalletBaseCutBox(const std::string& sPallet, int16_t iPallet, uint8_t iType);  // 12
    void SetODimX(double fODimX) { dODimX = fODimX; }                                           // 13
    void SetODimY(double fODimY) { dODimY = fODimY; }                                           // 14
    void SetODimZ(double fODimZ) { dODimZ = fODimZ; }                                           // 15
    void SetWeight(double fWeight) { dWeight = fWeight; }                                       // 16
    void GetPalletsINIDP();                                                                     // 17
    bool isPA4OnSystem(int32_t lPallet);                                                        // 18
    void GetPalletsOnly();                                                                      // 19
    void GetPalletsOnlyDP();                                                                    // 20
    void SetIsTruck(bool is_truck) { bIsTruck = is_truck; }                                     // 21
    float GetMaxPalDim();                                                                       // 22
    bool CheckPA4Exists(const std::string& sFileName);                                          // 23
    void GetMaxPalDims(float& fMaxPalDimM, float& fMaxPalDimE);                                 // 24
    // Offsets of line 3 of the file at the path onto the outer: pallet offset 9023/9024, slip offset 9027/9028.
    void GetPalletOffset(int32_t lOuter, const std::string& sFile);                  // 25
    void GetSlipOffset(int32_t lOuter, const std::string& sFile);                    // 26
    void GetTrucksINI();                                                             // 27
    void GetTrucksOnly();                                                            // 28
    void GetTrucksOnlyDP();                                                          // 29
    void GetTrucksINIDP();                                                           // 30
    bool UseTruckList();                                                             // 31
    void createContainer(int32_t lDesc, int32_t lPallet, const std::string& sName);  // 32
    // One colour onto the outers of a pallet outer's inners (0: nothing).
    void SetPalletColour(int32_t lOuter, int32_t colour);  // 33
    // Slip-sheet length and width of line 3 onto the outer (1001, 1002, 9029, 9030).
    void SetSlipDimensions(int32_t lOuter, const std::string& sFile);  // 34
    bool UsePalletList();                                              // 35
    void AppendPA4(const std::string& sPA4);                           // 36
    void ReadAllPA4DP();                                               // 37
    void GetAllPallets();                                              // 38
    void SetMaxHgt(double fMaxHgt) { dMaxHgt = fMaxHgt; }              // 39
    // Kept in a member of its own; nothing reads a maximum weight.
    void SetMaxWgt(double fMaxWgt) { dMaxWgt = fMaxWgt; }           // 40
    void GetPalletsINI();                                           // 41
    void SetPalletIndex(int16_t index) { iPalletIndex = index; }    // 42
    void SetTruckIndex(int16_t index) { iTruckIndex = index; }      // 43
    void SetPalletNo(int16_t fPalletNo) { iPalletNo = fPalletNo; }  // 44
    void CalcScaleFactor();                                         // 45
    void ExtractPA4(int32_t lPallet, const std::string& sPA4);      // 46
    bool isSlipSheet(int32_t lPallet);                              // 47
    bool isPalletBaseDLF(int32_t lPallet);                          // 48
    // Removes a pallet outer and the outers that belong to it, by its style; nothing for 0.
    void DeleteAnyPallet(int32_t lPallet);  // 49
    // The colour number of line 3 of the file at the path.
    int32_t PassPalletColour(const std::string& sFileName);  // 50
    // Removes a bale built for the current pallet number.
    void DeleteBale(int32_t lPallet);  // 51
    // The header of a file of the pallet folder into TrueDims, lengths in the given program units.
    void ReadPA4TrueDims(const std::string& sFileName, int16_t units);  // 52

private:
    // ---- private slots 53 to 70 ----
    void AddToPalletsUsed(const std::string& name);  // 53
    void AddToTrucksUsed(const std::string& name);   // 54
    // Finishes an outer built for an entry; a 0 handle gets a new box outer (stored back into lOuter).
    void FinishPalletOuter(int32_t& lOuter, const PalletEntry& entry);  // 55
    // Per-kind loaders (kinds 7, 8, 9, 10). path: full path of the file (never changed); code: naming code.
    int32_t LoadPalletBin(const std::string& path, uint8_t& code);                                     // 56
    int32_t LoadPalletBaseBin(const std::string& path, uint8_t& code);                                 // 57
    int32_t LoadPalletBaseVTray(const std::string& path, uint8_t& code);                               // 58
    int32_t LoadPalletBaseCutBox(const std::string& path, uint8_t& code);                              // 59
    std::string FormatField(const std::string& text, int16_t width, int16_t align, int16_t decimals);  // 60
    void ReadCutAwayFaces(int32_t lOuter, const std::string& path, double length, double width, double height,
                          std::array<double, 3>& thickness);  // 61
    void ReadVTrayFaces(int32_t lOuter, const std::string& path, double length, double width, double height,
                        std::array<double, 3>& thickness);           // 62
    int32_t ReadPA4Colour(const std::string& path);                  // 63
    int16_t GetLoadUnits();                                          // 64
    bool IsInPalletList(std::string& name);                          // 65
    bool IsInTruckList(std::string& name);                           // 66
    void SetPalletStyle(int32_t lPallet, const PalletEntry& entry);  // 67
    void DeleteMultiPartPallet(int32_t lPallet);                     // 68
    void DeleteOuterTree(int32_t lOuter);                            // 69
    int32_t CreateBale();                                            // 70

    // ---- helpers of the loaders (no slots) ----
    enum class TrayPart { Bin, VTray, CutBox };
    // Measures of line 3 that the container scheme reads (file units).
    struct ContainerFields {
        double L = 0, W = 0, H = 0;     // the pallet
        double xs = 0, ys = 0;          // columns 77-86
        double oL = 0, oW = 0, oH = 0;  // the part on the pallet
        double T = 0;                   // columns 117-126 (trays)
    };
    int32_t LoadContainer(const std::string& path, uint8_t& code, TrayPart part);
    // The part that stands on the pallet of a tray base: a V-tray or cut-away outer with its faces.
    int32_t BuildFaceOuter(const std::string& path, TrayPart part, const ContainerFields& fields, double f);
    // Fails (SuiteError 6) when a face colour of the file's sections cannot be a colour; reads nothing else.
    static void CheckFaceColours(const std::string& path, TrayPart part);
    // The entry of the pallet list whose folder & name is the path (ignoring case); SuiteError 9 when none is.
    std::size_t FindListEntryForPath(const std::string& path) const;
    // Length factor from file units (CurPallet's letter) to program units.
    double LengthFactor() const;
    // Writes 5005 on the outer by the naming code; nothing for other codes.
    void NameByCode(int32_t outer, uint8_t code) const;
    int32_t Regen(const std::string& sPallet, int16_t iPallet, uint8_t iType, int kind);
    // "dvPalletBase" with iPalletNo when above 0.
    std::string PalletBaseName() const;

    // ---- members, in declaration order ----
    int16_t iPalletNo = 0;
    int16_t iPalletIndex = 0;
    int16_t iTruckIndex = 0;
    double dODimX = 0;
    double dODimY = 0;
    double dODimZ = 0;
    double dWeight = 0;
    double dMaxHgt = 0;
    float fScale = 0;
    std::string sOuterName;
    bool bIsTruck = false;
    PalletEntry CurPallet;
    PalletEntry CurTruck;
    PalletEntry TrueDims;
    double dMaxWgt = 0;

    friend struct dvPA4TestAccess;
};

}  // namespace dovo::pallet
