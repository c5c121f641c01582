
var teraz = new Date();
var miesiace = new Array("stycznia", "lutego", "marca", "kwietnia", "maja", "czerwca",
    "lipca", "sierpnia", "wrzeúnia", "paüdziernika", "listopada", "grudnia");
document.write(teraz.getDate() + " " + miesiace[teraz.getMonth()] + " " + teraz.getFullYear());
// 
