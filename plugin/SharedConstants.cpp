#include "SharedConstants.h"

#include <BinaryData.h>

// Freely licensed stand-ins for the product's typefaces; see resources/fonts.
const EmbeddedFont dinFont { BinaryData::RobotoCondensedBold_ttf, BinaryData::RobotoCondensedBold_ttfSize };
const EmbeddedFont myriadBoldFont { BinaryData::OpenSansBold_ttf, BinaryData::OpenSansBold_ttfSize };
const EmbeddedFont myriadRegularFont { BinaryData::OpenSansRegular_ttf, BinaryData::OpenSansRegular_ttfSize };
