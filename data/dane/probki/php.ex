<?php
// Komentarz w jednej linii
/* Komentarz
   w wielu liniach */
$licznik = 0;
$nazwa = "Kestrune";
$liczby = array(1, 2.5, 0x1F);
function powitanie($kto)
{
    global $licznik;
    $licznik++;
    return 'Witaj, ' . $kto . "!";
}
if ($licznik < 10 && isset($_GET['id'])) {
    echo powitanie($nazwa);
}
?>
