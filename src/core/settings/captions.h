#pragma once

#include <array>
#include <string_view>

// The built-in English caption set of the wizard's captioned controls, by control name. A
// control the settings file's English section does not name shows the caption here.
// lblStatus and lblVersion are left out: they show the program's own data (a message, the
// version); btnLanguage names the other language and is set by the switch itself.
namespace zentrova::captions {

struct Caption {
  const char* name;
  const char* english;
};

inline constexpr std::array<Caption, 68> kEnglish = {{
    {"btnNext", "Next >> "},
    {"btnPrev", "<< Back"},
    {"btnClose", "Close"},
    {"Label1", "Choose the list of programs from a directory or a file"},
    {"Label2", "File selection mask"},
    {"RadioGroup1", "Directory or file"},
    {"rbtnDirectory", "Directory"},
    {"rbtnFile", "DIRINFO file"},
    {"chkSubDirectory", "with subdirectories"},
    {"chkExceptMask", "File exclusion mask"},
    {"Label4", "Where to take each file's description from"},
    {"Label9", "Directory of the description files of the same names (*.txt)"},
    {"Label10", "Directory of the picture files of the same names"},
    {"Label11", "Picture file types"},
    {"chkCreateText", "Create missing descriptions"},
    {"chkRussian", "Russian Labels"},
    {"Label5", "View and edit the list of programs"},
    {"Label13", "F8 or Delete deletes the row"},
    {"Label18", "Double click on column to sort it"},
    {"btnSaveAs", "Save As"},
    {"Label6", "Output file parameters"},
    {"Label17", "Click an item to change its colour"},
    {"GroupBox1", " Table columns"},
    {"chkTitle", "Title/name"},
    {"chkFileName", "File"},
    {"chkSize", "Size in a column of its own"},
    {"chkPicture", "Picture"},
    {"chkDescription", "Description"},
    {"chkFileDate", "File date"},
    {"btnFontColor", "Font"},
    {"lblFontColor", "Text colour"},
    {"lblTitleColor", "Title"},
    {"btnBackColor", "Ground"},
    {"lblOtherColor", "Other"},
    {"Button1", "Font"},
    {"Button2", "Ground"},
    {"Button3", "Font"},
    {"Button4", "Ground"},
    {"chkGIFasAnchor", "Pictures instead of file names"},
    {"chkNormColors", "Normalise colours"},
    {"Label7", "Output file format"},
    {"chkFrame", "Generate frames"},
    {"GroupBox2", "Item description format"},
    {"rbtnSeparateFiles", "A page for each file"},
    {"rbtnOneFile", "One common list"},
    {"GroupBox3", "Layout"},
    {"rbtnAsTable", "As a table"},
    {"rbtnTitleTable", "Table with titles"},
    {"rbtnAsList", "List of values"},
    {"Label8", "Generating the pages"},
    {"Label14", "Frame"},
    {"Label15", "Catalogue"},
    {"Label16", "File descriptions"},
    {"Label19", "Directory of the HTML files"},
    {"Label3", "Give the file names:"},
    {"Label12", "Top Title"},
    {"btnGenerate", "Generate"},
    {"btnCat", "Generate"},
    {"btnFrame", "Generate"},
    {"btnView", "View"},
    {"btnGenAllHTM", "Generate All Files"},
    {"chkImportDescriptions", "Descriptions from descript.ion and FILE_ID.DIZ"},
    {"btnCheck", "Check"},
    {"GroupBox4", "Site style"},
    {"rbtnClassic", "Classic"},
    {"rbtnModern", "Modern"},
    {"chkChecksums", "SHA-256 checksums"},
    {"chkThumbnails", "Picture thumbnails"},
}};

// The built-in English caption of a control, or null when it has none.
inline const char* EnglishCaption(std::string_view name) {
  for (const Caption& c : kEnglish) {
    if (name == c.name) return c.english;
  }
  return nullptr;
}

}  // namespace zentrova::captions
