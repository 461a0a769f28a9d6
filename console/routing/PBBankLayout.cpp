/*
 * Builds the layout of one port bank for the patch matrices. The CONSOLE bank comes from fixed
 * column counts and the console's own picture, and the two ZIRA banks come from the port's record
 * through CPBZiraInfo. Each call starts from a blank SPBBankLayout and sets the column counts;
 * FillZiraUnitInfo then adds the unit's picture and name from the model index. Counts read from
 * the records are clamped to a byte before they are stored.
 */
#include "console/routing/PBBankLayout.h"

#include "console/lcd/CLCDFramePicture.h"
#include "console/lcd/CUIModelInfo.h"
#include "console/routing/CPBZiraInfo.h"
#include "console/routing/PBPortNames.h"
#include "console/stage/CZiraInfoPrms.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kZiraColumns = 40;
// Output columns that bank 0 offers on consoles other than model code 2.
constexpr int kOtherModelOutputs = 8;
constexpr int kConsoleInputs = 12;
constexpr int kConsoleInputColumns = 22;
constexpr int kConsoleOutputColumns = 10;
constexpr int kKQ52 = 2;
// Index of this console's art in kUnitPictures.
constexpr int kConsolePicture = 9;

// Our own unit art (the toolkit's unit front) in each model's size.
constexpr auto kPic0 = lcd_picture::UnitFront<77, 45>();
constexpr auto kPic1 = lcd_picture::UnitFront<108, 10>();
constexpr auto kPic2 = lcd_picture::UnitFront<88, 43>();
constexpr auto kPic3 = lcd_picture::UnitFront<88, 43>();
constexpr auto kPic4 = lcd_picture::UnitFront<51, 45>();
constexpr auto kPic5 = lcd_picture::UnitFront<70, 44>();
constexpr auto kPic6 = lcd_picture::UnitFront<50, 42>();
constexpr auto kPic7 = lcd_picture::UnitFront<78, 34>();
constexpr auto kPic8 = lcd_picture::UnitFront<57, 45>();
constexpr auto kPic9 = lcd_picture::UnitFront<47, 47>(); // this console, as the toolkit draws it
constexpr auto kPic10 = lcd_picture::UnitFront<77, 10>();
constexpr auto kPic11 = lcd_picture::UnitFront<88, 27>();
constexpr auto kPic12 = lcd_picture::UnitFront<55, 45>();
constexpr auto kPic13 = lcd_picture::UnitFront<49, 48>();

// Indexed by the unit model index; GetZiraUnitPicture rejects any other value.
constexpr std::array<SHMIPackedImage, 14> kUnitPictures{{
    {kPic0}, {kPic1}, {kPic2}, {kPic3}, {kPic4}, {kPic5}, {kPic6},
    {kPic7}, {kPic8}, {kPic9}, {kPic10}, {kPic11}, {kPic12}, {kPic13},
}};

int PictureWidth(const SHMIPackedImage& image)
{
    // Reads the low 11 bits of the first two bytes, low byte first; the height is the next two
    // bytes, read the same way.
    return (image.bytes[0] | image.bytes[1] << 8) & 0x07FF;
}
int PictureHeight(const SHMIPackedImage& image) { return image.bytes[2] | image.bytes[3] << 8; }

bool IsKQ52()
{
    const CUIModelInfo* model = GetUIModelInfo();
    // Without model information the console is treated as model code 2.
    return model == nullptr || model->GetModelCode() == kKQ52;
}

// Example: 300 becomes 255 and -1 becomes 0.
std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

void ZiraInputs(const CPBZiraInfo& info, SPBBankLayout& layout)
{
    layout.unitInputs = layout.inputAvailable = Byte(info.GetInputCount());
    layout.inputCount = layout.inputLimit = kZiraColumns;
}

} // namespace

int GetZiraPortRows(const CPBZiraInfo& info)
{
    if (info.GetRecord().IsSplitPort()) return 0;
    CZiraModelInfo model(info.GetRecord());
    const int index = model.GetModelIndex();
    if (index == 4 || (index >= 7 && index <= 13)) return kZiraColumns;
    return info.GetOutputCount();
}

const SHMIPackedImage* GetZiraUnitPicture(int model, std::int16_t* halfWidth, std::int16_t* halfHeight)
{
    if (model < 0 || model >= static_cast<int>(kUnitPictures.size())) return nullptr;
    const SHMIPackedImage& image = kUnitPictures[static_cast<std::size_t>(model)];
    if (halfWidth != nullptr) *halfWidth = static_cast<std::int16_t>(PictureWidth(image) / 2);
    if (halfHeight != nullptr) *halfHeight = static_cast<std::int16_t>(PictureHeight(image) / 2);
    return &image;
}

void FillZiraUnitInfo(const CPBZiraInfo& info, SPBBankLayout& layout)
{
    CZiraModelInfo model(info.GetRecord());
    layout.picture = GetZiraUnitPicture(model.GetModelIndex(), &layout.halfWidth, &layout.halfHeight);
    // Half sizes are zeroed when the model index has no picture.
    if (layout.picture == nullptr) layout.halfWidth = layout.halfHeight = 0;
    layout.unitName.fill('\0');
    const char* name = model.GetModelName();
    // The array is zeroed first and at most 16 characters are copied, so the name stays
    // terminated; a null model name leaves it empty.
    std::strncpy(layout.unitName.data(), name != nullptr ? name : "", layout.unitName.size() - 1);
    // Only cleared here: GetPortBankLayout starts each layout with unitPresent true.
    if (!info.HasUnit()) layout.unitPresent = false;
}

bool GetPortBankLayout(int bank, SPBBankLayout& layout)
{
    if (bank < 0 || bank > 2) return false;
    // Resets every field, including unitPresent, before the bank's values go in.
    layout = SPBBankLayout{};
    layout.bankName = PortBankName(bank).longName;
    layout.bankPrefix = PortBankName(bank).prefix;
    if (bank == 2) {
        layout.picture = GetZiraUnitPicture(kConsolePicture, &layout.halfWidth, &layout.halfHeight);
        layout.halfWidth = static_cast<std::int16_t>(layout.halfWidth + 1);
        layout.halfHeight = static_cast<std::int16_t>(layout.halfHeight + 2);
        layout.unitInputs = kConsoleInputs;
        layout.inputAvailable = layout.inputCount = layout.inputLimit = kConsoleInputColumns;
        layout.unitOutputs = layout.outputAvailable = layout.outputCount = layout.outputLimit = kConsoleOutputColumns;
        return true;
    }
    // Bank 0 reads port A and bank 1 reads port B.
    const CPBZiraInfo& info = GetPBZiraInfo(bank == 0 ? CZiraInfo::kPortA : CZiraInfo::kPortB);
    ZiraInputs(info, layout);
    const std::uint8_t rows = Byte(GetZiraPortRows(info));
    layout.unitOutputs = layout.outputAvailable = rows;
    if (bank == 0) {
        layout.outputCount = layout.outputLimit = rows;
        if (IsKQ52()) {
            layout.outputLimit = kZiraColumns;
        } else {
            layout.outputAvailable = std::min<std::uint8_t>(rows, kOtherModelOutputs);
            layout.outputLimit = kOtherModelOutputs;
        }
        // Example: 16 rows on another model give 8 available, limit 8 and count 16. On model code
        // 2 they give 16 available, limit 40 and count 40. 0 rows on another model still give
        // count 8.
        layout.outputCount = std::max(layout.outputCount, layout.outputLimit);
    } else {
        // Bank B always shows 40 output columns, however many the unit has.
        layout.outputCount = layout.outputLimit = kZiraColumns;
    }
    FillZiraUnitInfo(info, layout);
    return true;
}
