#pragma once

// Headers of this layer, in dependency order.
